/*
 * Shows the lines of a WhyView above a list of its records and hands back the one the person
 * opens. List rows are added in the order of view_.records, so the current row number is also the
 * index openChosen looks up. Opening copies that record's text and accepts; closing rejects and
 * leaves chosen_ as it was.
 */
#include "app/qt/why_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "app/qt/qt_text.h"

namespace zorvan::qt {

WhyDialog::WhyDialog(WhyView view, QWidget* parent) : QDialog(parent), view_(std::move(view)) {
  setWindowTitle(toQt(editor_text::kWhyTitle));
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QString::fromLatin1(kWhyTextName));
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QString lines;
  for (const std::string& line : view_.lines) {
    // The break goes before a line, not after it, so the text ends without an empty line: "a" and
    // "b" become "a", a break, "b".
    if (!lines.isEmpty()) lines += '\n';
    lines += toQt(line);
  }
  text_->setPlainText(lines);
  layout->addWidget(text_, 3);

  records_ = new QListWidget(this);
  records_->setObjectName(QString::fromLatin1(kWhyRecordsName));
  for (const WhyView::Openable& record : view_.records) records_->addItem(toQt(record.label));
  // Makes the first record current, so that Enter has something to open at once.
  if (records_->count() > 0) records_->setCurrentRow(0);
  layout->addWidget(records_, 1);
  // Enter presses the default button, «Открыть в редакторе»; a double
  // click opens the record clicked.
  connect(records_, &QListWidget::itemDoubleClicked, this, [this] { openChosen(); });

  auto* buttons = new QHBoxLayout;
  open_ = new QPushButton(toQt(editor_text::kOpenInEditor), this);
  open_->setObjectName(QString::fromLatin1(kWhyOpenName));
  open_->setEnabled(records_->count() > 0);
  open_->setDefault(true);
  auto* close = new QPushButton(toQt(editor_text::kClose), this);
  close->setObjectName(QString::fromLatin1(kWhyCloseName));
  close->setAutoDefault(false);
  buttons->addWidget(open_);
  buttons->addStretch(1);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(open_, &QPushButton::clicked, this, &WhyDialog::openChosen);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  resize(640, 440);
  if (records_->count() > 0) {
    records_->setFocus(Qt::OtherFocusReason);
  } else {
    text_->setFocus(Qt::OtherFocusReason);
  }
}

void WhyDialog::openChosen() {
  const int row = records_->currentRow();
  // currentRow() is -1 when nothing is chosen, so the sign is tested before the cast. With 2
  // records, rows 0 and 1 pass.
  if (row < 0 || static_cast<std::size_t>(row) >= view_.records.size()) return;
  chosen_ = view_.records[static_cast<std::size_t>(row)].record;
  accept();
}

}  // namespace zorvan::qt
