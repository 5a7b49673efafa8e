#include "ui/modelodataset.h"

#include <QTimer>

#include "core/dialogos.h"

ModeloDataSet::ModeloDataSet(fb::Query* q, QObject* parent) : QAbstractTableModel(parent) {
  if (q && q->active()) {
    query_ = q;
    linhas_ = q->rowCount();
    colunas_ = q->fieldCount();
    connect(q, &fb::Query::aboutToClose, this, [this] {
      beginResetModel();
      if (query_) disconnect(query_, nullptr, this, nullptr);
      query_ = nullptr;
      linhas_ = colunas_ = 0;
      endResetModel();
    });
  }
}

int ModeloDataSet::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : linhas_; }
int ModeloDataSet::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : colunas_; }

QVariant ModeloDataSet::data(const QModelIndex& index, int role) const {
  if (!query_ || !index.isValid() || index.row() >= linhas_ || index.column() >= colunas_) return {};
  if (role == Qt::DisplayRole) return query_->text(index.row(), index.column());
  if (role == Qt::TextAlignmentRole) {
    auto t = query_->column(index.column()).type;
    bool numero = t == fb::FieldType::Integer || t == fb::FieldType::BigInt || t == fb::FieldType::Numeric ||
                  t == fb::FieldType::Double;
    return int((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  return {};
}

QVariant ModeloDataSet::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (o == Qt::Horizontal) return (query_ && section < colunas_) ? query_->column(section).name : QVariant();
  return section + 1;
}

bool ModeloDataSet::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && !falhou_ && query_ && query_->active() && (!query_->allFetched() || linhas_ < query_->rowCount());
}

void ModeloDataSet::fetchMore(const QModelIndex& parent) {
  if (parent.isValid() || !query_) return;
  if (linhas_ >= query_->rowCount()) {
    try {
      query_->fetchMore();
    } catch (const std::exception& e) {
      // Nothing may cross the view's machinery; the grid keeps the rows it has and says why.
      falhou_ = true;
      QTimer::singleShot(0, this, [m = fb::messageOf(e)] { dialogos().mostraMensagem(m); });
      return;
    }
  }
  int total = query_->rowCount();
  if (total <= linhas_) return;
  beginInsertRows({}, linhas_, total - 1);
  linhas_ = total;
  endInsertRows();
}
