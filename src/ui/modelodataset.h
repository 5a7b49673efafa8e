#pragma once
// A read-only table model over one opening of a buffered query: rows are fetched lazily as the
// view scrolls. When that opening ends (the query is closed and goes back to the pool) the model
// empties itself for good: a later use of the same pooled query is never shown through it.

#include <QAbstractTableModel>
#include <QPointer>

#include "fb/database.h"

class ModeloDataSet : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ModeloDataSet(fb::Query* q, QObject* parent = nullptr);
  // The query while it still holds the opening the model was given; null after.
  fb::Query* dataSet() const { return query_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  bool falhou_ = false;  // reading more rows failed: the grid keeps what it has
  QPointer<fb::Query> query_;
  int linhas_ = 0;
  int colunas_ = 0;
};
