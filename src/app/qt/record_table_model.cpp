/*
 * Presents the session's records as a flat table without keeping a copy. data() turns a row into a
 * record number through the session's shown() list and asks the session for the cell's text. Since
 * nothing is stored here, whoever changes the session must call sessionChanged() before the views
 * show it.
 */
#include "app/qt/record_table_model.h"

#include "app/qt/qt_text.h"

namespace zorvan::qt {

RecordTableModel::RecordTableModel(const EditorSession* session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {}

void RecordTableModel::sessionChanged() {
  beginResetModel();
  endResetModel();
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(session_->shown().size());
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
  // The row is checked against the current list, which may be shorter than when the index was
  // made.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const std::size_t record = session_->shown()[static_cast<std::size_t>(index.row())];
  if (role == Qt::TextAlignmentRole && index.column() == kSet) {
    return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  }
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  switch (index.column()) {
    case kSet:
      return toQt(session_->setCell(record));
    case kAnswer:
      return toQt(session_->listAnswerCell(record));
    case kQuestions:
      return toQt(session_->questionsCell(record));
    default:
      return {};
  }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  switch (section) {
    case kSet:
      return toQt(editor_text::kSetColumn);
    case kAnswer:
      return toQt(editor_text::kAnswerColumn);
    case kQuestions:
      return toQt(editor_text::kQuestionsColumn);
    default:
      return {};
  }
}

}  // namespace zorvan::qt
