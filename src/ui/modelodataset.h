#pragma once
// A read-only table model over a buffered query: rows are fetched lazily as the view scrolls,
// and the model empties itself when the query is closed (the pool takes the query back).

#include <QAbstractTableModel>
#include <QPointer>

#include "fb/database.h"

class ModeloDataSet : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ModeloDataSet(fb::Query* q, QObject* parent = nullptr);
  fb::Query* dataSet() const { return query_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  void recarrega();
  QPointer<fb::Query> query_;
  int linhas_ = 0;
  int colunas_ = 0;
};
