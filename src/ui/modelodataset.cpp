/*
 * Serves a read-only view of one opening of a query: row and column counts are taken when the
 * model is built, rows grow through fetchMore as the view asks, and the query's aboutToClose
 * empties the model and cuts its link, so the view never reads a later use of that query.
 */
#include "ui/modelodataset.h"

#include "ui/formatograde.h"
#include "ui/fronteira.h"

ModeloDataSet::ModeloDataSet(fb::Query* q, QObject* parent) : QAbstractTableModel(parent) {
  // A null or inactive query gives a model of 0 rows and 0 columns with a null dataSet.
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
  if (role == Qt::DisplayRole) return TextoGrade(query_->value(index.row(), index.column()), query_->column(index.column()));
  if (role == Qt::TextAlignmentRole) return int(AlinhamentoGrade(query_->column(index.column())));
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
  // Called by the view as it scrolls: a failure to fetch ends here, in the exception box, and the
  // grid keeps the rows it has without asking again.
  if (linhas_ >= query_->rowCount()) {
    falhou_ = true;
    ExecutaNaFronteira([this] {
      query_->fetchMore();
      falhou_ = false;
    });
    if (falhou_) return;
  }
  int total = query_->rowCount();
  if (total <= linhas_) return;
  // Only the new rows are announced: with 100 rows held and 150 now read, rows 100 to 149 are
  // inserted.
  beginInsertRows({}, linhas_, total - 1);
  linhas_ = total;
  endInsertRows();
}
