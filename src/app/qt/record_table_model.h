// The editor's list as a table model: one row for each record the session
// shows, in the base's order, with the columns Набор, Ответ and Вопросы. The
// cells are made when the view asks for them, so a base of ten thousand
// records costs the rows on screen, not ten thousand widgets.
#pragma once

#include <QAbstractTableModel>

#include "app/common/editor_session.h"

namespace zorvan::qt {

class RecordTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kSet, kAnswer, kQuestions, kColumnCount };

  // session must outlive the model.
  explicit RecordTableModel(const EditorSession* session, QObject* parent = nullptr);

  // The session's rows or cells changed (a search, a change to the base):
  // the views read everything again.
  void sessionChanged();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  const EditorSession* session_;
};

}  // namespace zorvan::qt
