#include "sqlbuilder/tfrmontasql.h"

#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "core/dmdbmovra.h"
#include "core/programa.h"
#include "fb/error.h"
#include "sqlbuilder/tvardbmontasql.h"

TFrMontaSql* FrMontaSql = nullptr;

TFrMontaSql::TFrMontaSql(QWidget* parent)
    : JanelaModulo(QStringLiteral("FrMontaSql"), QStringLiteral("MONTA CONSULTAS SQL"), parent) {
  QVBoxLayout* l = adicionaPagina(QStringLiteral("TabSheet1"));
  LabelTitulo = new QLabel(this);
  LabelTitulo->setObjectName(QStringLiteral("LabelTitulo"));
  l->addWidget(LabelTitulo);
  l->addStretch();
  StatusBar1Painel0 = new QLabel(this);
  StatusBar1Painel0->setObjectName(QStringLiteral("StatusBar1Painel0"));
  StatusBar1Painel1 = new QLabel(this);
  StatusBar1Painel1->setObjectName(QStringLiteral("StatusBar1Painel1"));
  auto* barra = new QHBoxLayout;
  barra->addWidget(StatusBar1Painel0);
  barra->addWidget(StatusBar1Painel1, 1);
  static_cast<QVBoxLayout*>(layout())->addLayout(barra);
}

int TFrMontaSql::Execute() {
  if (!VarDbMontaSql.EstaPreenchida())
    throw fb::Error(QStringLiteral("ERRO ROTINA TFrMontaSql::Execute: \n\nVariáveis VarDbMontaSql não foram preenchidas"));
  LabelTitulo->setText(VarDbMontaSql.Titulo.isEmpty() ? TituloVersaoPrograma() : VarDbMontaSql.Titulo);
  StatusBar1Painel0->setText(VarDbMontaSql.Servidor);
  StatusBar1Painel1->setText(VarDbMontaSql.Diretorio + QLatin1Char('/') + VarDbMontaSql.Arquivo);
  return JanelaModulo::Execute();
}

void AbreMontaSql() {
  VarDbMontaSql.LimpaDados();
  VarDbMontaSql.Diretorio = dmdbMovra->PegaDiretorioDados();
  VarDbMontaSql.Arquivo = dmdbMovra->PegaArquivoDb();
  VarDbMontaSql.Servidor = dmdbMovra->PegaServidor();
  VarDbMontaSql.Usuario = dmdbMovra->PegaUsuario();
  VarDbMontaSql.Senha = dmdbMovra->PegaSenha();
  VarDbMontaSql.Titulo = TituloVersaoPrograma();
  FrMontaSql->Execute();
}
