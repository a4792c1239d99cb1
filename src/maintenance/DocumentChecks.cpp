/*
 * Runs the consistency check's document steps: a fixed table of SQL checks over notices, receipts,
 * credits, expenses, budgets and charge runs, plus steps made from each column of the two budget
 * share tables, all built once and kept by documentSteps. Each step's query is assembled by
 * stepSql, with its NOT_A_DATE tokens rewritten for the engine and every '?' bound to the run's
 * future-date limit. takeRows turns the returned rows into findings in a ProblemList. For the four
 * date-repair steps it also updates the rows in one transaction and counts what was changed or
 * withheld. runSteps reads steps that share a source and an order with one scan, and a repair step
 * always closes its stretch so that later steps read what it changed.
 */
#include "DocumentChecks.h"

#include "core/Money.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/db/Database.h"
#include "core/db/Schema.h"

#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace lumiro::maintenance {

namespace {

using B = Check;
using C = CondominiumFrom;

// The checks as the consistency run performs them. Numbers that are 0 or
// missing count as missing, as the program's writers store 0 for "none".
const std::vector<DocumentStep> kFixedSteps = {
    // Notices.
    {B::Avisos, 'A', 1, {"CodAviso", "TAviso", "CodCondominio IS NULL OR CodCondominio = ''", "CodAviso"},
     "CodAviso", C::None, txt::NaoTemCodigoDeCondominio, txt::ContactarAQuelbar},
    {B::Avisos, 'A', 2,
     {"NAviso, CodCondominio", "TAviso", "CodFraccao = '' OR CodFraccao IS NULL", "CodCondominio, NAviso"},
     "NAviso", C::Column, txt::NaoTemFraccaoAssociada, txt::AlterarOAvisoEInserirA_10199},
    {B::Avisos, 'A', 3,
     {"NAviso, CodCondominio", "TAviso", "CodPagador = 0 OR CodPagador IS NULL", "CodCondominio, NAviso"},
     "NAviso", C::Column, txt::NaoTemPagadorAssociado, txt::AlterarOAvisoEInserirO_10201},
    {B::Avisos, 'A', 4,
     {"NAviso, CodCondominio", "TAviso", "TipoProc = '' OR TipoProc IS NULL", "CodCondominio, NAviso"},
     "NAviso", C::Column, txt::NaoTemTipoDeProcessamento, txt::AlterarOAvisoEInserirO_10202},
    {B::Avisos, 'A', 5,
     {"NAviso, CodCondominio", "TAviso", "CodProc = 0 OR CodProc IS NULL", "CodCondominio, NAviso"},
     "NAviso", C::Column, txt::NaoTemCodigoDeProcessamento, txt::AlterarOAvisoEInserirO_10202},
    {B::Avisos, 'A', 6,
     {"NAviso, CodCondominio, Debito, Valor", "TAviso", "Debito > Valor AND Valor > 0", "CodCondominio, NAviso"},
     "NAviso", C::Column, txt::OValDebitoQueOVal, txt::AlterarOAvisoESeleccionarGravar, false, true},
    {B::Avisos, 'A', 7,
     {"NAviso, CodCondominio", "TAviso", "DtEmissao IS NULL OR NOT_A_DATE(DtEmissao)", "CodCondominio, NAviso"},
     "NAviso", C::Column, txt::SemDtDeEmissaoOuDt, txt::AlterarOAvisoEInserirA_10197},
    {B::Avisos, 'A', 8,
     {"CodAviso, DtEmissao, NAviso, CodCondominio", "TAviso", "DtVencimento IS NULL OR NOT_A_DATE(DtVencimento)",
      "CodCondominio, NAviso"},
     "NAviso", C::Column, 0, 0, false, false, Repair::DueDateMissing},
    {B::Avisos, 'A', 9,
     {"CodAviso, DtEmissao, NAviso, CodCondominio", "TAviso",
      "DtEmissao > DtVencimento AND NOT NOT_A_DATE(DtEmissao) AND NOT NOT_A_DATE(DtVencimento)",
      "CodCondominio, NAviso"},
     "NAviso", C::Column, 0, 0, false, false, Repair::DueBeforeIssue},
    {B::Avisos, 'A', 10,
     {"NAviso, CodCondominio", "TAviso", "DtEmissao > ? AND NOT NOT_A_DATE(DtEmissao)", "CodCondominio, NAviso"},
     "NAviso", C::Column, txt::DataDeEmissaoSuperiorA, txt::AlterarOAvisoEInserirA_10197, true},
    {B::Avisos, 'A', 11,
     {"NAviso, CodCondominio", "TAviso", "DtVencimento > ? AND NOT NOT_A_DATE(DtVencimento)",
      "CodCondominio, NAviso"},
     "NAviso", C::Column, txt::DataDeVencimentoSuperiorA, txt::AlterarOAvisoEInserirA_10198, true},

    // Receipts and their lines.
    {B::Recibos, 'R', 1, {"CodRecibo", "TRecibo", "CodCondominio IS NULL OR CodCondominio = ''", "CodRecibo"},
     "CodRecibo", C::None, txt::NaoTemCodigoDeCondominioAssociado, txt::ContactarAQuelbar},
    {B::Recibos, 'R', 2,
     {"NRecibo, CodCondominio", "TRecibo", "CodPagador = 0 OR CodPagador IS NULL", "CodCondominio, NRecibo"},
     "NRecibo", C::Column, txt::NaoTemPagadorAssociado, txt::ContactarAQuelbar},
    {B::Recibos, 'R', 3,
     {"NRecibo, CodCondominio", "TRecibo", "TipoDoc = '' OR TipoDoc IS NULL", "CodCondominio, NRecibo"},
     "NRecibo", C::Column, txt::NaoTemTipoDeDocumentoAssociado, txt::ContactarAQuelbar},
    {B::Recibos, 'R', 4,
     {"NRecibo, CodCondominio", "TRecibo", "NOT_A_DATE(Data) OR Data IS NULL", "CodCondominio, NRecibo"},
     "NRecibo", C::Column, txt::NaoTemDataOuAData, txt::AlterarOReciboEInserirA},
    {B::Recibos, 'R', 5,
     {"TRecibo.NRecibo, TRecibo.CodCondominio",
      "TRecibo INNER JOIN TLinhasRecibo ON TRecibo.CodRecibo = TLinhasRecibo.CodRecibo",
      "(TLinhasRecibo.TipoDoc <> 'A' AND TLinhasRecibo.TipoDoc <> 'C') OR TLinhasRecibo.TipoDoc = '' OR "
      "TLinhasRecibo.TipoDoc IS NULL", "TRecibo.CodCondominio, TRecibo.NRecibo"},
     "NRecibo", C::Column, txt::OTipoDeDocumentoEInvalido, txt::ContactarAQuelbar},
    {B::Recibos, 'R', 6,
     {"TRecibo.NRecibo, TRecibo.CodCondominio",
      "TRecibo INNER JOIN TLinhasRecibo ON TRecibo.CodRecibo = TLinhasRecibo.CodRecibo",
      "TLinhasRecibo.CodDoc = 0 OR TLinhasRecibo.CodDoc IS NULL", "TRecibo.CodCondominio, TRecibo.NRecibo"},
     "NRecibo", C::Column, txt::LinhaDoReciboSemDocumentoAssociado, txt::ContactarAQuelbar},
    {B::Recibos, 'R', 7,
     {"NRecibo, CodCondominio", "TRecibo", "Data > ? AND NOT NOT_A_DATE(Data)", "CodCondominio, NRecibo"},
     "NRecibo", C::Column, txt::DataDoReciboSuperiorA, txt::AlterarOReciboEAlterarA, true},
    {B::Recibos, 'R', 8,
     {"TLinhasRecibo.CodRecibo", "TLinhasRecibo LEFT JOIN TRecibo ON TLinhasRecibo.CodRecibo = TRecibo.CodRecibo",
      "TRecibo.CodRecibo IS NULL", "TLinhasRecibo.CodRecibo"},
     "CodRecibo", C::None, txt::LinhasSemReciboAssociadoCodRecibo, txt::ContactarAQuelbar},

    // Credits.
    {B::Creditos, 'C', 1, {"CodCredito", "TCredito", "CodCondominio IS NULL OR CodCondominio = ''", "CodCredito"},
     "CodCredito", C::None, txt::CreditoSemCondominioCodCredito, txt::ContactarAQuelbar},
    {B::Creditos, 'C', 2,
     {"NCredito, CodCondominio", "TCredito", "CodFraccao = '' OR CodFraccao IS NULL", "CodCondominio, NCredito"},
     "NCredito", C::Column, txt::NaoTemFraccaoAssociada, txt::ContactarAQuelbar},
    {B::Creditos, 'C', 3,
     {"NCredito, CodCondominio", "TCredito", "CodPagador = 0 OR CodPagador IS NULL", "CodCondominio, NCredito"},
     "NCredito", C::Column, txt::NaoTemPagadorAssociado, txt::AlterarOCreditoEInserirO},
    {B::Creditos, 'C', 4, {"NCredito, CodCondominio", "TCredito", "Credito > Valor", "CodCondominio, NCredito"},
     "NCredito", C::Column, txt::OValorEmCreditoEMaior, txt::ContactarAQuelbar},
    {B::Creditos, 'C', 5,
     {"NCredito, CodCondominio", "TCredito", "TipoDoc = '' OR TipoDoc IS NULL", "CodCondominio, NCredito"},
     "NCredito", C::Column, txt::NaoTemTipoDeDocumentoAssociado, txt::ContactarAQuelbar},
    {B::Creditos, 'C', 6,
     {"NCredito, CodCondominio", "TCredito", "Data IS NULL OR NOT_A_DATE(Data)", "CodCondominio, NCredito"},
     "NCredito", C::Column, txt::ADataDoCreditoEInvalida, txt::AlterarOCreditoEInserirUma},
    {B::Creditos, 'C', 7,
     {"NCredito, CodCondominio", "TCredito", "Data > ? AND NOT NOT_A_DATE(Data)", "CodCondominio, NCredito"},
     "NCredito", C::Column, txt::DataDoCreditoSuperiorA, txt::AlterarOCreditoEAlterarA, true},

    // Expenses and revenues, with their zone lines.
    {B::Despesas, 'D', 1,
     {"NDespesa, CodDespesa", "TDespesa", "CodCondominio = '' OR CodCondominio = ' ' OR CodCondominio IS NULL",
      "NDespesa, CodDespesa"},
     "NDespesa", C::CodeHead, txt::NaoTemCodigoDeCondominioAssociado, txt::EliminarADespesaEInseriLa},
    {B::Despesas, 'D', 2,
     {"CodDespesa, CodCondominio", "TDespesa", "E = 0 AND (NDespesa IS NULL OR NDespesa = 0)",
      "CodCondominio, CodDespesa"},
     "CodDespesa", C::Column, txt::NaoTemNumeroDeDespesa, txt::EliminarADespesaEInseriLa},
    {B::Despesas, 'D', 3,
     {"CodDespesa, CodCondominio", "TDespesa", "E = 1 AND (NReceita IS NULL OR NReceita = 0)",
      "CodCondominio, CodDespesa"},
     "CodDespesa", C::Column, txt::NaoTemNumeroDeReceita, txt::EliminarAReceitaEInseriLa},
    {B::Despesas, 'D', 4,
     {"NDespesa, CodCondominio", "TDespesa",
      "Exercicio = '' OR Exercicio = ' ' OR Exercicio = '____' OR Exercicio IS NULL", "CodCondominio, NDespesa"},
     "NDespesa", C::Column, txt::NaoTemCodigoDeExercicioAssociado, txt::EliminarADespesaEInseriLa},
    {B::Despesas, 'D', 5,
     {"NDespesa, CodCondominio", "TDespesa", "CodProc = 0 OR CodProc IS NULL", "CodCondominio, NDespesa"},
     "NDespesa", C::Column, txt::NaoTemProcessamentoAssociado, txt::EliminarADespesaEInseriLa},
    {B::Despesas, 'D', 6,
     {"NDespesa, CodCondominio", "TDespesa", "CodRubrica = 0 OR CodRubrica IS NULL", "CodCondominio, NDespesa"},
     "NDespesa", C::Column, txt::NaoTemRubricaAssociada, txt::AlterarADespesaEInserirUma_10179},
    {B::Despesas, 'D', 7,
     {"NDespesa, CodCondominio", "TDespesa", "CodFornecedor = 0 OR CodFornecedor IS NULL", "CodCondominio, NDespesa"},
     "NDespesa", C::Column, txt::NaoTemFornecedorAssociado, txt::AlterarADespesaEInserirO_10176},
    {B::Despesas, 'D', 8,
     {"NDespesa, CodCondominio", "TDespesa", "TipoProc = '' OR TipoProc IS NULL", "CodCondominio, NDespesa"},
     "NDespesa", C::Column, txt::NaoTemTipoDeProcessamento, txt::AlterarADespesaEInserirO_10177},
    {B::Despesas, 'D', 9,
     {"CodDespesa, DtDesp, NDespesa, CodCondominio", "TDespesa",
      "DtPag < DtDesp AND NOT NOT_A_DATE(DtPag) AND NOT NOT_A_DATE(DtDesp)", "CodCondominio, NDespesa"},
     "NDespesa", C::Column, 0, 0, false, false, Repair::PaidBeforeDate},
    {B::Despesas, 'D', 10,
     {"NDespesa, CodCondominio", "TDespesa", "DtDesp IS NULL OR NOT_A_DATE(DtDesp)", "CodCondominio, NDespesa"},
     "NDespesa", C::Column, txt::ADataDeDespesaEInvalida, txt::AlterarADespesaEInserirUma_10178},
    {B::Despesas, 'D', 11,
     {"CodDespesa, DtDesp, NDespesa, CodCondominio", "TDespesa", "NOT_A_DATE(DtPag) AND DtPag IS NOT NULL",
      "CodCondominio, NDespesa"},
     "NDespesa", C::Column, 0, 0, false, false, Repair::PaymentDateUnreadable},
    {B::Despesas, 'D', 12,
     {"NDespesa, CodCondominio", "TDespesa",
      "(DtDesp > ? AND NOT NOT_A_DATE(DtDesp)) OR (DtPag > ? AND NOT NOT_A_DATE(DtPag))", "CodCondominio, NDespesa"},
     "NDespesa", C::Column, txt::DataDaDespesaOuPagamentoSuperior, txt::AlterarADespesaEAlterarAs, true},
    {B::Despesas, 'D', 13,
     {"TDespesa.NDespesa, TDespesa.CodCondominio",
      "TDespesa INNER JOIN TLinhasDespesa ON TDespesa.CodDespesa = TLinhasDespesa.CodDespesa",
      "TLinhasDespesa.CodZona IS NULL OR TLinhasDespesa.CodZona = 0", "TDespesa.CodCondominio, TDespesa.NDespesa"},
     "NDespesa", C::Column, txt::NaoTemZonaAssociada, txt::AlterarADespesaEInserirA},
    {B::Despesas, 'D', 14,
     {"TLinhasDespesa.CodDespesa",
      "TLinhasDespesa LEFT JOIN TDespesa ON TLinhasDespesa.CodDespesa = TDespesa.CodDespesa",
      "TDespesa.CodDespesa IS NULL", "TLinhasDespesa.CodDespesa"},
     "CodDespesa", C::None, txt::LinhaNaoTemDespesaAssociadaCodDespesa, txt::ContactarAQuelbar},

    // Budgets.
    {B::Orcamentos, 'O', 1,
     {"CodOrcamento, CodCondominio", "TOrcamento", "Periodo IS NULL OR Periodo = '' OR Periodo = '____'",
      "CodCondominio, CodOrcamento"},
     "CodOrcamento", C::Column, txt::OPeriodoDoOrcamentoEInvalido, txt::EntrarEmOrcamentosEAlterarO},
    {B::Orcamentos, 'O', 2,
     {"CodOrcamento, CodCondominio", "TOrcamento", "DtInicio IS NULL OR NOT_A_DATE(DtInicio)",
      "CodCondominio, CodOrcamento"},
     "CodOrcamento", C::Column, txt::ADataDeInicioDoOrcamento, txt::EntrarEmOrcamentosEAlterarA_10862},
    {B::Orcamentos, 'O', 3,
     {"CodOrcamento, CodCondominio", "TOrcamento", "DtFim IS NULL OR NOT_A_DATE(DtFim)",
      "CodCondominio, CodOrcamento"},
     "CodOrcamento", C::Column, txt::ADataDeFimDoOrcamento, txt::EntrarEmOrcamentosEAlterarA_10860},
    {B::Orcamentos, 'O', 4,
     {"CodOrcamento, CodCondominio", "TOrcamento",
      "DtFim < DtInicio AND NOT NOT_A_DATE(DtFim) AND NOT NOT_A_DATE(DtInicio)", "CodCondominio, CodOrcamento"},
     "CodOrcamento", C::Column, txt::DtDeInicioDtDoFim, txt::EntrarEmOrcamentosEAlterarA_10861},
};

// Steps 5 and 6 of the budgets: one per column of a budget's share table
// (its own key left out, and the columns `skip` names), testing Null, 0 for
// a number, '' for a text; the share's amount only for Null, a share of 0
// being valid.
void addShareSteps(std::vector<DocumentStep>& out, const char* table, int step, int descricaoFim,
                   std::initializer_list<const char*> skip)
{
    // Each column left after the filters below becomes one step, and all of them share the same
    // step number, so the budgets' progress maximum stays 6 however many columns the tables have.
    const db::schema::Table* t = db::schema::table(QString::fromLatin1(table));
    const QString name = QString::fromLatin1(table);
    for (const db::schema::Column& c : t->columns) {
        // AutoNumber columns, whose values the engine fills in, are never tested.
        if (c.type == db::schema::Type::AutoNumber)
            continue;
        // A column is skipped when it equals any name in `skip`, for example CodSubRubrica for
        // TOrcFraccao.
        bool skipped = false;
        for (const char* s : skip)
            skipped = skipped || c.name == QLatin1String(s);
        if (skipped)
            continue;
        // Every column is tested for Null. Columns other than Valor are also tested for '' (Text
        // and Memo) or 0 (any other type): a numeric column X of TOrcFraccao gives "TOrcFraccao.X
        // IS NULL OR TOrcFraccao.X = 0", while Valor gives only "TOrcFraccao.Valor IS NULL".
        QString test = QStringLiteral("%1.%2 IS NULL").arg(name, c.name);
        if (c.name != QLatin1String("Valor"))
            test += c.type == db::schema::Type::Text || c.type == db::schema::Type::Memo
                        ? QStringLiteral(" OR %1.%2 = ''").arg(name, c.name)
                        : QStringLiteral(" OR %1.%2 = 0").arg(name, c.name);
        // The join to TOrcamento lets the findings carry the budget's condominium and
        // CodOrcamento. Columns are qualified because CodOrcamento is in both tables.
        DocumentStep s{B::Orcamentos, 'O', step,
                       {QStringLiteral("TOrcamento.CodCondominio, TOrcamento.CodOrcamento"),
                        QStringLiteral("TOrcamento INNER JOIN %1 ON TOrcamento.CodOrcamento = %1.CodOrcamento").arg(name),
                        test, QStringLiteral("TOrcamento.CodCondominio, TOrcamento.CodOrcamento")},
                       "CodOrcamento", C::Column, txt::Campo, txt::ContactarAQuelbar};
        // found() joins these into the description: the Campo text, a blank, the column name, a
        // blank and the descricaoFim text.
        s.coluna = c.name;
        s.descricaoFim = descricaoFim;
        out.push_back(std::move(s));
    }
}

// Builds the full step list in running order: the fixed steps, the generated budget steps 5 and 6,
// the budget-heading step and the three charge-run steps. runSteps groups steps by their position
// in this list, so moving an entry can change which steps share a scan.
std::vector<DocumentStep> buildSteps()
{
    std::vector<DocumentStep> out = kFixedSteps;
    // TOrcFraccao leaves out CodSubRubrica; TOrcFraccaoFR tests every column that is not
    // AutoNumber.
    addShareSteps(out, "TOrcFraccao", 5, txt::NaTabelaTOrcFraccaoENulo, {"CodSubRubrica"});
    addShareSteps(out, "TOrcFraccaoFR", 6, txt::NaTabelaTOrcFraccaoFRENulo, {});

    // Budget headings without value, named by the heading.
    DocumentStep heading{B::Rubricas, 'O', 1,
                         {"TOrcamento.CodCondominio, TRubrica.Nome, TOrcamento.Periodo, TOrcRubrica.Valor",
                          "(TOrcRubrica INNER JOIN TOrcamento ON TOrcRubrica.CodOrcamento = "
                          "TOrcamento.CodOrcamento) INNER JOIN TRubrica ON TOrcRubrica.CodRubrica = "
                          "TRubrica.CodRubrica", "TOrcRubrica.Valor IS NULL",
                          "TOrcamento.CodCondominio, TRubrica.Nome"},
                         nullptr, C::Column, txt::ARubricaDoOrcamentoTemValor, txt::ContactarAQuelbar};
    // The heading step has no number column, so its findings carry number 0 and are told apart by
    // the heading's name, put in front as "<Nome>: <description>".
    heading.nameColumn = "Nome";
    out.push_back(heading);

    // Charge runs.
    out.push_back({B::Processamentos, 'P', 1,
                   {"CodProcessamento, CodCondominio", "TProcessamento", "Data IS NULL OR NOT_A_DATE(Data)",
                    "CodCondominio, CodProcessamento"},
                   "CodProcessamento", C::Column, txt::ADataDoProcessamentoNaoE, txt::ContactarAQuelbar});
    // P2 lets a missing due date pass and flags only one that is present but unreadable, whereas
    // P1 also flags a missing date.
    out.push_back({B::Processamentos, 'P', 2,
                   {"CodProcessamento, CodCondominio", "TProcessamento",
                    "DataVenc IS NOT NULL AND NOT_A_DATE(DataVenc)", "CodCondominio, CodProcessamento"},
                   "CodProcessamento", C::Column, txt::DataDeVencimentoDoProcessamentoNao, txt::ContactarAQuelbar});
    // P3 compares the dates only when both are readable, so rows already caught by P1 or P2 are
    // not reported here again.
    out.push_back({B::Processamentos, 'P', 3,
                   {"CodProcessamento, CodCondominio", "TProcessamento",
                    "DataVenc < Data AND NOT NOT_A_DATE(DataVenc) AND NOT NOT_A_DATE(Data)",
                    "CodCondominio, CodProcessamento"},
                   "CodProcessamento", C::Column, txt::DataDeInicioDataDoFim, txt::ContactarAQuelbar});
    return out;
}

// Each repair: its update (the key bound, its condition tested again), the
// texts of a repaired row, of a row the user may not repair, and of a row
// that cannot be repaired for want of the date to copy.
struct RepairRule {
    // Run once per row with the key bound to its single '?'. Its WHERE repeats the step's
    // condition, so for a row already put right exec returns 0.
    const char* update;
    // The column of the found row whose value is bound, so the step's query must select it.
    const char* key;
    const char* source;        // the date copied; a row without it is not repairable
    // A text id that replaces the step's own description for every row of a repair step.
    int descricao;
    int repaired;              // action of a repaired row
    int withheld;              // action of a row left for the user
    // 0 gives an empty action through texto().
    int unrepairable;          // action of a row without the date to copy
};

// Maps a repair to its rule. PaymentDateUnreadable reaches its rule through the break and the
// final return.
const RepairRule& rule(Repair repair)
{
    // These are function-local statics built on the first call, so the returned references stay
    // valid for the rest of the program. dueMissing and dueBefore differ only in their WHERE and
    // description; with unrepairable 0, a notice without a readable issue date gets an empty
    // action.
    static const RepairRule dueMissing{
        "UPDATE TAviso SET DtVencimento = DtEmissao WHERE CodAviso = ? AND (DtVencimento IS NULL OR "
        "NOT_A_DATE(DtVencimento)) AND DtEmissao IS NOT NULL AND NOT NOT_A_DATE(DtEmissao)",
        "CodAviso", "DtEmissao", txt::DataDeVencimentoInvalida, txt::AvisoAlteradoDataInserida,
        txt::AlterarOAvisoEInserirA_10198, 0};
    static const RepairRule dueBefore{
        "UPDATE TAviso SET DtVencimento = DtEmissao WHERE CodAviso = ? AND DtEmissao > DtVencimento AND "
        "NOT NOT_A_DATE(DtEmissao) AND NOT NOT_A_DATE(DtVencimento)",
        "CodAviso", "DtEmissao", txt::DataDeVencimentoDataDeEmissao, txt::AvisoAlteradoDataInserida,
        txt::AlterarOAvisoEInserirA_10198, 0};
    static const RepairRule paidBefore{
        "UPDATE TDespesa SET DtPag = DtDesp WHERE CodDespesa = ? AND DtPag < DtDesp AND NOT NOT_A_DATE(DtPag) "
        "AND NOT NOT_A_DATE(DtDesp)",
        "CodDespesa", "DtDesp", txt::ADataDePagamentoEAnterior, txt::CorrigidoAdquiriuADataDe,
        txt::AlterarADespesaEAlterarAs, 0};
    // This is the only rule that gives an unrepairable row an action, the same text as a withheld
    // row.
    static const RepairRule paymentUnreadable{
        "UPDATE TDespesa SET DtPag = DtDesp WHERE CodDespesa = ? AND DtPag IS NOT NULL AND NOT_A_DATE(DtPag) "
        "AND DtDesp IS NOT NULL AND NOT NOT_A_DATE(DtDesp)",
        "CodDespesa", "DtDesp", txt::ADataDePagamentoEInvalida, txt::CorrigidoAdquiriuADataDe,
        txt::AlterarADespesaEInserirDatas, txt::AlterarADespesaEInserirDatas};
    switch (repair) {
    case Repair::DueDateMissing: return dueMissing;
    case Repair::DueBeforeIssue: return dueBefore;
    case Repair::PaidBeforeDate: return paidBefore;
    case Repair::PaymentDateUnreadable:
    case Repair::DebitReset:
    case Repair::None: break;
    }
    return paymentUnreadable;
}

// Gives the index into RepairCounts::changed: DueDateMissing (1) gives 0, up to DebitReset (5),
// which gives 4, within kRepairKinds = 5. None would give -1, but takeRows returns before calling
// this for None.
int repairIndex(Repair repair)
{
    return int(repair) - 1;
}

// Replaces each NOT_A_DATE(Column) with the dialect's notADate test, taking the first remaining
// match each time until none is left. In "DtEmissao IS NULL OR NOT_A_DATE(DtEmissao)", only the
// second part becomes notADate("DtEmissao").
QString withDialect(const db::Database& db, const QString& sql)
{
    // \w+ matches only bare column names, and every NOT_A_DATE in the steps names a bare column.
    // The static expression is compiled once.
    static const QRegularExpression token(QStringLiteral("NOT_A_DATE\\((\\w+)\\)"));
    QString out = sql;
    QRegularExpressionMatch m;
    while ((m = token.match(out)).hasMatch())
        out.replace(m.capturedStart(), m.capturedLength(), db.dialect().notADate(m.captured(1)));
    return out;
}

// Id 0 stands for "no text" and gives an empty string without a lookup; any other id is looked up
// with the run's language offset.
QString texto(int id, const DocumentRun& run)
{
    return id ? lumiro::texto(id, run.languageOffset) : QString();
}

// Builds the finding for one row from the step's data alone; repair steps then overwrite descricao
// and accao.
Problem found(const DocumentStep& step, const db::Row& row, const DocumentRun& run)
{
    Problem p;
    // The kind letter, for example 'A' for notices, becomes a one-character string.
    p.tipo = QString(QLatin1Char(step.tipo));
    switch (step.condominium) {
    case CondominiumFrom::Column: p.condominio = row.text(u"CodCondominio"); break;
    case CondominiumFrom::None: break;
    // Takes the first four characters of CodDespesa, so "ABCD0001" gives "ABCD". Only D1 uses
    // this, because its rows lack a usable CodCondominio.
    case CondominiumFrom::CodeHead: p.condominio = row.text(u"CodDespesa").left(4); break;
    }
    // A null numberColumn gives 0; otherwise that column must be in the step's SELECT list.
    p.numero = step.numberColumn ? row.integer(QString::fromLatin1(step.numberColumn)) : 0;
    p.descricao = texto(step.descricao, run);
    // Only generated column steps set coluna, so other steps keep their plain text.
    if (!step.coluna.isEmpty())
        p.descricao += QLatin1Char(' ') + step.coluna + QLatin1Char(' ') + texto(step.descricaoFim, run);
    // The name goes in front after the other parts are joined, so it leads the whole description.
    if (step.nameColumn)
        p.descricao = row.text(QString::fromLatin1(step.nameColumn)) + QStringLiteral(": ") + p.descricao;
    // Future-date steps append the months: meses "12" gives "<text> 12 <Meses text>".
    if (step.futureDate)
        p.descricao += QLatin1Char(' ') + run.meses + QLatin1Char(' ') + texto(txt::Meses_11324, run);
    p.accao = texto(step.accao, run);
    return p;
}

} // namespace

// Built on first use; C++ initializes a function-local static once, even when the first calls
// happen at the same time.
const std::vector<DocumentStep>& documentSteps()
{
    static const std::vector<DocumentStep> steps = buildSteps();
    return steps;
}

// Returns copies of the matching steps in running order. For Valores the vector is empty, since no
// step here has that box.
std::vector<DocumentStep> stepsOf(Check box)
{
    std::vector<DocumentStep> out;
    for (const DocumentStep& s : documentSteps())
        if (s.box == box)
            out.push_back(s);
    return out;
}

// Returns 0 for a value outside the enumerators.
int statusText(Check box)
{
    switch (box) {
    case Check::Avisos: return txt::AVerificarAvisos;
    case Check::Recibos: return txt::AVerificarRecibos;
    case Check::Creditos: return txt::AVerificarCreditos;
    case Check::Despesas: return txt::AVerificarDespesas;
    case Check::Orcamentos: return txt::AVerificarOrcamentos;
    case Check::Rubricas: return txt::AVerificarRubricas;
    case Check::Processamentos: return txt::AVerificarProcessamentos;
    case Check::Valores: return txt::AVerificarValores;
    }
    return 0;
}

// Returns the largest step number, not the number of steps: the generated share steps all use 5 or
// 6, so Orcamentos gives 6, Avisos gives 11 and Valores gives 0.
int stepCount(Check box)
{
    int last = 0;
    for (const DocumentStep& s : documentSteps())
        if (s.box == box)
            last = std::max(last, s.step);
    return last;
}

// Joins the four parts into one SELECT and then rewrites it for the engine; the '?'s stay for
// limitParams to bind.
QString stepSql(const db::Database& db, const DocumentStep& step)
{
    const StepQuery& q = step.query;
    return withDialect(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4").arg(q.columns, q.from, q.where, q.order));
}

namespace {

// Makes one parameter per '?' in the final SQL, each bound to the limit date. A merged group
// repeats each condition in its CASE flag and in its WHERE, so D12's two '?' become four there,
// all with the same value.
db::Params limitParams(const QString& sql, const DocumentRun& run)
{
    return db::Params(std::size_t(sql.count(QLatin1Char('?'))), db::Value(run.limite));
}

// The findings of a step from the rows its query returned, and its repairs:
// in one transaction, each update testing the condition again, so that a row
// another program put right meanwhile is left alone and a failure leaves the
// step undone.
void takeRows(db::Database& db, const DocumentStep& step, const std::vector<db::Row>& seen, const DocumentRun& run,
              ProblemList& problems, RepairCounts& counts)
{
    // A plain step reports every row it read, except under debitTolerance.
    if (step.repair == Repair::None) {
        for (const db::Row& row : seen) {
            if (step.debitTolerance) {
                // Debito 100.04 against Valor 100.00 leaves 0.04 and is skipped. Debito 100.10
                // leaves 0.10, which is above the 5-cent tolerance, so it becomes a finding with
                // the formatted excess added to its description.
                const Money excess = row.money(u"Debito") - row.money(u"Valor");
                if (excess <= Money::fromCents(kDebitToleranceCents))
                    continue;
                Problem p = found(step, row, run);
                p.descricao += excess.format(2, false);
                problems.add(std::move(p));
                continue;
            }
            problems.add(found(step, row, run));
        }
        // endQuery is called only when the step returned rows; a step without rows leaves the list
        // untouched.
        if (!seen.empty())
            problems.endQuery();
        return;
    }

    // Repair steps: the rule's UPDATE is rewritten for the engine once and then run for each row.
    const RepairRule& r = rule(step.repair);
    const QString update = withDialect(db, QString::fromLatin1(r.update));
    const QString key = QString::fromLatin1(r.key);
    const QString source = QString::fromLatin1(r.source);
    std::vector<Problem> entries;
    std::int64_t changed = 0;
    std::int64_t withheld = 0;
    const bool repairs = repairsAllowed(run);
    // A transaction is opened only when rows will really be updated; without the right, or without
    // rows, nothing is written.
    std::optional<db::Transaction> tx;
    if (repairs && !seen.empty())
        tx.emplace(db);
    for (const db::Row& row : seen) {
        Problem p = found(step, row, run);
        p.descricao = texto(r.descricao, run);
        // A row whose source date cannot be read is reported but counted neither as changed nor as
        // withheld. The query must select both the source and the key columns, as A8, A9, D9 and
        // D11 do.
        if (!row.date(source).isValid()) {
            p.accao = texto(r.unrepairable, run);
        } else if (!repairs) {
            p.accao = texto(r.withheld, run);
            ++withheld;
        } else if (db.exec(update, {row[key]}) == 1) {
            p.accao = texto(r.repaired, run);
            ++changed;
        } else {
            continue; // put right by another program meanwhile
        }
        entries.push_back(std::move(p));
    }
    // The findings are added to the list only after the commit, so an update that throws leaves no
    // findings of this step behind.
    if (tx)
        tx->commit();
    for (Problem& p : entries)
        problems.add(std::move(p));
    if (!seen.empty())
        problems.endQuery();
    // For example, three notices updated by A8 add 3 to changed[0].
    counts.changed[std::size_t(repairIndex(step.repair))] += changed;
    counts.withheld += withheld;
}

} // namespace

// Without a repairer a run only reports findings; with one, the administrator right decides.
bool repairsAllowed(const DocumentRun& run)
{
    return run.repairer && rights::administratorOnly(*run.repairer).allowed;
}

void runStep(db::Database& db, const DocumentStep& step, const DocumentRun& run, ProblemList& problems,
             RepairCounts& counts)
{
    // Reads this step alone, without merging, and keeps all its rows in memory before takeRows.
    const QString sql = stepSql(db, step);
    takeRows(db, step, db.query(sql, limitParams(sql, run)), run, problems, counts);
}

// With the fixed steps, A1 (ordered by CodAviso) forms group 0. A2 to A7 and the repair step A8
// share TAviso and "CodCondominio, NAviso", so they form group 1, and A8 then closes the stretch.
// A9 forms group 2 alone and closes it too, and A10 with A11 form group 3. A repair step is
// therefore always the last member of its group.
std::vector<std::vector<std::size_t>> scanGroups(const std::vector<DocumentStep>& steps)
{
    std::vector<std::vector<std::size_t>> groups;
    // Groups of the current stretch (since the last repair step), by source
    // and order.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const StepQuery& q = steps[i].query;
        std::optional<std::size_t> into;
        // Only groups opened since the last repair step are candidates, and a step joins the first
        // one whose first step has the same source and order.
        for (std::size_t g : open) {
            const StepQuery& first = steps[groups[g].front()].query;
            if (first.from == q.from && first.order == q.order) {
                into = g;
                break;
            }
        }
        if (into) {
            groups[*into].push_back(i);
        } else {
            groups.push_back({i});
            open.push_back(groups.size() - 1);
        }
        // What a repair changes is read again by the steps after it.
        if (steps[i].repair != Repair::None)
            open.clear();
    }
    return groups;
}

// A single-step group reads exactly as runStep would. Otherwise the columns of all members are
// merged without duplicates, each member adds a flag column telling whether its condition holds,
// and the WHERE keeps the rows matching any member.
QString groupSql(const db::Database& db, const std::vector<DocumentStep>& steps, const std::vector<std::size_t>& group)
{
    if (group.size() == 1)
        return stepSql(db, steps[group.front()]);
    QStringList columns;
    QStringList flags;
    QStringList conditions;
    for (std::size_t i : group) {
        const StepQuery& q = steps[i].query;
        // Columns are compared as written, so "NAviso" and "TRecibo.NRecibo" never merge. Listing
        // each column once keeps the result from having two columns with the same name.
        for (const QString& c : q.columns.split(QStringLiteral(", ")))
            if (!columns.contains(c))
                columns << c;
        // The flag is named after the step's index in `steps`, which runSteps reads back for each
        // row. Each condition is bracketed so that joining them with OR keeps each one's own
        // AND/OR grouping.
        flags << QStringLiteral("CASE WHEN (%1) THEN 1 ELSE 0 END AS Passo%2").arg(q.where).arg(i);
        conditions << QStringLiteral("(%1)").arg(q.where);
    }
    // The source and order come from the first member; scanGroups only groups steps that share
    // both.
    const StepQuery& head = steps[group.front()].query;
    return withDialect(db, QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %5")
                               .arg(columns.join(QStringLiteral(", ")), flags.join(QStringLiteral(", ")), head.from,
                                    conditions.join(QStringLiteral(" OR ")), head.order));
}

void runSteps(db::Database& db, const std::vector<DocumentStep>& steps, const DocumentRun& run, ProblemList& problems,
              RepairCounts& counts, const std::function<void(const DocumentStep&)>& starting)
{
    const std::vector<std::vector<std::size_t>> groups = scanGroups(steps);
    // groupOf maps each step's index to the index of the scan that reads it.
    std::vector<std::size_t> groupOf(steps.size());
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (std::size_t i : groups[g])
            groupOf[i] = g;
    // The rows each step's query returned, read with its group's scan.
    std::vector<std::optional<std::vector<db::Row>>> rows(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Called before each step; for a group's first member this also comes before the group's
        // scan.
        if (starting)
            starting(steps[i]);
        // A group is read when its first member comes up; the later members find their rows
        // already filled.
        if (!rows[i]) {
            const std::vector<std::size_t>& group = groups[groupOf[i]];
            // Every member first gets an empty vector, so a member that matches no row still
            // counts as read and is not scanned again.
            for (std::size_t j : group)
                rows[j].emplace();
            const QString sql = groupSql(db, steps, group);
            db.forEach(sql, limitParams(sql, run), [&](const db::Row& row) {
                // A single-step group's query has no flag columns, and i is then its only member.
                if (group.size() == 1) {
                    rows[i]->push_back(row);
                    return true;
                }
                // A row goes to every member whose flag is 1, so one row can serve several steps.
                for (std::size_t j : group)
                    if (row.integer(QStringLiteral("Passo%1").arg(j)) != 0)
                        rows[j]->push_back(row);
                return true;
            });
        }
        // Because a repair step is the last member of its group, every step read in the same scan
        // comes before it in order. So reading them early gives the same rows as running them one
        // after the other.
        takeRows(db, steps[i], *rows[i], run, problems, counts);
        // The rows are freed once used; rows[i] stays engaged, so the step is never read again.
        rows[i]->clear();
        rows[i]->shrink_to_fit();
    }
}

} // namespace lumiro::maintenance
