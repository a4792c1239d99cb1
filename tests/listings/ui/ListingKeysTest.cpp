// The listing windows driven by keys alone, as a clerk types a code, a name
// or a date and presses Enter: the box the focus is in afterwards, the
// messages shown, the listing run and what the boxes hold. One table per
// window; each case opens the window afresh.
#include "ListingWindowFirm.h"

#include "listings/ui/CurrentAccountsWindow.h"
#include "listings/ui/MiscellaneousWindow.h"
#include "listings/ui/SummaryTablesWindow.h"

#include "listings/BudgetedHeadings.h"
#include "listings/ChequeDeposit.h"
#include "listings/CondominiumsAccount.h"
#include "listings/FractionAccount.h"
#include "listings/FractionAccountAtDate.h"
#include "listings/Litigation.h"
#include "listings/PayerAccount.h"
#include "listings/SummaryTables.h"
#include "listings/ThirdPartyAccount.h"

#include "core/TextIds.h"
#include "core/ui/MaskedBox.h"
#include "support/Fixtures.h"
#include "support/KeyDriving.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace lumiro;
using namespace lumiro::listings;
using lumiro::test::child;

namespace {

// Active C001 "Aurora" (exercise 2025, budgeted over the calendar year,
// zone "Norte") with fraction A of "Ana Sousa" owing a notice of January and a
// processing of 2025, and a cheque received today; an inactive C009; the third party "Obras Silva" with
// an expense of May; the heading "Limpeza"; the user "Gestora"; the
// litigation state "Penhora".
class ListingKeysTest : public test::ListingWindowFirm<> {
protected:
    void seed() override
    {
        registerFractionAccountReports(reports());
        registerFractionAccountAtDateReports(reports());
        registerPayerAccountReports(reports());
        registerThirdPartyAccountReports(reports());
        registerCondominiumsAccountReport(reports());
        registerSummaryTablesReport(reports());
        registerChequeDepositReport(reports());
        registerLitigationReport(reports());
        registerBudgetedHeadingsReport(reports());
        db().exec(QStringLiteral("INSERT INTO TUtilizador (CodUtilizador, Nome) VALUES ('07', 'Gestora')"));
        test::addCondominium(db(), {.codigo = QStringLiteral("C001"), .nome = QStringLiteral("Aurora"), .exercicio = 2025});
        test::addCondominium(db(), QStringLiteral("C009"), QStringLiteral("Velho"), QStringLiteral("3"));
        const std::int64_t norte = test::addZone(db(), QStringLiteral("C001"), QStringLiteral("Norte"));
        const std::int64_t ana = test::addPayer(db(), QStringLiteral("Ana Sousa"));
        test::addFraction(db(), QStringLiteral("C001"),
                          {.codigo = QStringLiteral("   A"), .zona = norte, .nome = QStringLiteral("R/C"), .proprietario = ana});
        test::addNotice(db(), QStringLiteral("C001"),
                        {.dtEmissao = QDate(2025, 1, 5),
                         .numero = 1,
                         .fraccao = QStringLiteral("   A"),
                         .pagador = ana,
                         .tipoProc = QStringLiteral("O"),
                         .dtVencimento = QDate(2025, 1, 25),
                         .valor = Money::fromCents(10000),
                         .debito = Money::fromCents(10000)});
        chequeReceivedToday(ana, 1, Money::fromCents(5000));
        test::addBudget(db(), QStringLiteral("C001"),
                        {.periodo = QStringLiteral("2025"), .inicio = QDate(2025, 1, 1), .fim = QDate(2025, 12, 31)});
        test::RowBuilder(QStringLiteral("TProcessamento"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
            .set(QStringLiteral("Exercicio"), QStringLiteral("2025"))
            .set(QStringLiteral("Descricao"), QStringLiteral("Quota de Janeiro"))
            .set(QStringLiteral("Data"), QDate(2025, 1, 5))
            .set(QStringLiteral("DataVenc"), QDate(2025, 1, 25))
            .set(QStringLiteral("Valor"), Money::fromCents(10000))
            .insert(db(), QStringLiteral("CodProcessamento"));
        const std::int64_t silva = test::RowBuilder(QStringLiteral("TFornecedor"))
                                       .set(QStringLiteral("Nome"), QStringLiteral("Obras Silva"))
                                       .insert(db(), QStringLiteral("CodFornecedor"));
        test::RowBuilder(QStringLiteral("TDespesa"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C001"))
            .set(QStringLiteral("E"), false)
            .set(QStringLiteral("CodFornecedor"), silva)
            .set(QStringLiteral("DtDesp"), QDate(2025, 5, 5))
            .set(QStringLiteral("Valor"), Money::fromCents(3350))
            .insert(db());
        test::RowBuilder(QStringLiteral("TRubrica")).set(QStringLiteral("Nome"), QStringLiteral("Limpeza")).insert(db());
        test::RowBuilder(QStringLiteral("TEstadoContenc")).set(QStringLiteral("Nome"), QStringLiteral("Penhora")).insert(db());
    }

    // What a box holds, as a clerk reads it: a masked box its text ("" while it
    // holds no digit), a list or combo its text, a check box "X" when ticked, a
    // date its day.
    static QString shown(QWidget* box)
    {
        if (auto* m = qobject_cast<lumiro::ui::MaskedBox*>(box))
            return m->maskedText().contains(QRegularExpression(QStringLiteral("\\d"))) ? m->maskedText() : QString();
        if (auto* d = qobject_cast<QDateEdit*>(box))
            return d->date().toString(QStringLiteral("dd-MM-yyyy"));
        if (auto* c = qobject_cast<QComboBox*>(box))
            return c->currentText().trimmed();
        if (auto* c = qobject_cast<QCheckBox*>(box))
            return c->isChecked() ? QStringLiteral("X") : QString();
        if (auto* e = qobject_cast<QLineEdit*>(box))
            return e->text();
        return QString();
    }

    // Sets a box as a preset of a case, the way the table writes it back.
    static void set(QWidget* box, const QString& text)
    {
        if (auto* m = qobject_cast<lumiro::ui::MaskedBox*>(box))
            m->setMaskedText(text);
        else if (auto* d = qobject_cast<QDateEdit*>(box))
            d->setDate(QDate::fromString(text, QStringLiteral("dd-MM-yyyy")));
        else if (auto* c = qobject_cast<QComboBox*>(box))
            c->setCurrentIndex(c->findText(text));
        else if (auto* c = qobject_cast<QCheckBox*>(box))
            c->setChecked(text == QLatin1String("X"));
        else if (auto* e = qobject_cast<QLineEdit*>(box))
            e->setText(text);
    }

    using Boxes = std::vector<std::pair<const char*, const char*>>;

    struct Case {
        int page;                  // the tab the case starts on; -1: a window without tabs
        const char* box;           // where the keys start
        const char* keys;          // typed in turn: "\n" Enter, "\t" Tab, "\b" Backspace
        const char* focused;       // the box with the focus afterwards
        std::vector<int> messages{}; // the messages shown, in order
        int report = 0;            // the report previewed; 0: none
        Boxes after{};             // what boxes hold afterwards ("" blank or unticked)
        Boxes before{};            // boxes set before the keys
    };

    // Opens a window of kind W, switches to the case's tab, presses the keys
    // and compares. `tabs`: the tab control's name.
    template <typename W>
    void drive(const char* tabs, const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            const std::string name = std::to_string(c.page) + " " + c.box + " \"" + c.keys + "\"";
            SCOPED_TRACE(name);
            QWidget* w = open<W>();
            ASSERT_TRUE(w);
            if (c.page >= 0) {
                child<QTabWidget>(w, tabs)->setCurrentIndex(c.page);
                test::settle();
            }
            for (const auto& [box, text] : c.before)
                set(child<QWidget>(w, box), QString::fromUtf8(text));
            test::presenter().reset();
            const QStringList seen = test::pressKeys(child<QWidget>(w, c.box), QString::fromUtf8(c.keys));
            QStringList expected;
            for (int id : c.messages)
                expected << session().text(id);
            EXPECT_EQ(seen, expected);
            EXPECT_EQ(test::focusedName(w), QString::fromLatin1(c.focused));
            const auto& previews = test::presenter().previews();
            EXPECT_EQ(previews.empty() ? 0 : previews.front().number, c.report);
            for (const auto& [box, text] : c.after)
                EXPECT_EQ(shown(child<QWidget>(w, box)), QString::fromUtf8(text)) << box;
            // Closed with nothing to answer: a box left as it closes warns no one.
            closeWindow();
        }
    }
};

LUMIRO_BOTH_ENGINES(ListingKeysTest);

} // namespace

// Enter through the current-account window's pages: each combo moves on in
// the page's order once its check passes, the date pairs refuse a start after
// the end from the box Enter was pressed in, and the last box of a page runs
// its listing.
TEST_P(ListingKeysTest, TheCurrentAccountWindow)
{
    const int inexistente = txt::RegistoInexistente;
    const int inactivo = txt::EsteCondominioNaoEstaActivo;
    const int superior = txt::DataInvalidaSuperiorADataDe_10659;
    const int inferior = txt::DataInvalidaInferiorADataInicial_10657;
    const std::vector<Case> cases = {
        // Page 0 "Fracções": condominium, "Listagem", the period, "Tipo",
        // whose Enter prints.
        {0, "cmbCondominio", "C001\n", "cmbCCorrente", {}, 0, {{"cmbCondominio", "C001 - Aurora"}}},
        {0, "cmbCondominio", "C777\n", "cmbCondominio", {inexistente}, 0, {{"cmbCondominio", ""}}},
        {0, "cmbCondominio", "C009\n", "cmbCondominio", {inactivo}, 0, {{"cmbCondominio", ""}}},
        {0, "cmbCCorrente", "\n", "mkbDtDe"},
        {0, "mkbDtDe", "01012025\n", "mkbDtAte"},
        {0, "mkbDtDe", "31022025\n", "mkbDtDe", {txt::DataInvalida}},
        {0, "mkbDtDe", "01022025\n", "mkbDtDe", {superior}, 0, {{"mkbDtDe", ""}, {"mkbDtAte", "01-01-2025"}},
         {{"mkbDtAte", "01-01-2025"}}},
        {0, "mkbDtAte", "01012025\n", "mkbDtAte", {inferior}, 0, {{"mkbDtAte", ""}, {"mkbDtDe", "01-02-2025"}},
         {{"mkbDtDe", "01-02-2025"}}},
        {0, "mkbDtAte", "\n", "cmbListagem"},
        // "Tipo" is not to be changed for the statement: Enter stays.
        {0, "mkbDtAte", "\n", "mkbDtAte", {}, 0, {}, {{"cmbCCorrente", "Extracto C.C."}}},
        {0, "cmbCondominio", "C001\n\n\n\n\n", "cmbListagem", {}, 35},
        // Enter in "Tipo" prints the current account even without later
        // payments ticked, which "Imprimir" would print apart.
        {0, "cmbCondominio", "C001\n\n\n\n\n", "cmbListagem", {}, 35, {}, {{"chkExclPagPost", "X"}}},
        // Page 1 "Processamento": the condominium brings its exercise; a
        // year out of range is told and emptied, and the focus moves on.
        {1, "cmbCondominio1", "C001\n", "mkbExercicio", {}, 0, {{"mkbExercicio", "2025"}}},
        {1, "mkbExercicio", "1979\n", "cmbListagem4", {txt::ExercicioInvalido}, 0, {{"mkbExercicio", ""}}},
        // Page 2 "Condómino": payer, "Listagem", condominium, "Tipo", the
        // period; Enter in its end prints.
        {2, "cmbEntidade", "Ana Sousa\n", "cmbCCorrente2"},
        {2, "cmbEntidade", "Ninguem\n", "cmbEntidade", {inexistente}, 0, {{"cmbEntidade", ""}}},
        {2, "cmbCCorrente2", "\n", "cmbCondominio3"},
        {2, "cmbCondominio3", "C001\n", "cmbListagem1"},
        {2, "cmbCondominio3", "C009\n", "cmbCondominio3", {inactivo}, 0, {{"cmbCondominio3", ""}}},
        {2, "cmbListagem1", "\n", "mkbDtDe1"},
        {2, "mkbDtDe1", "01022025\n", "mkbDtDe1", {superior}, 0, {{"mkbDtDe1", ""}}, {{"mkbDtAte1", "01-01-2025"}}},
        {2, "cmbEntidade", "Ana Sousa\n\n\n\n\n\n", "mkbDtAte1", {}, 37},
        {2, "mkbDtAte1", "\n", "cmbEntidade", {txt::CondominoEDePreenchimentoObrigatorio}},
        // Page 3 "Terceiros": third party, "Listagem", condominium, heading,
        // the period; "Tipo" goes to the heading; Enter in the end prints.
        {3, "cmbFornecedor", "Obras Silva\n", "cmbCCorrente1"},
        {3, "cmbFornecedor", "Ninguem\n", "cmbFornecedor", {inexistente}, 0, {{"cmbFornecedor", ""}}},
        {3, "cmbCCorrente1", "\n", "cmbCondominio2"},
        {3, "cmbCondominio2", "C001\n", "cmbRubrica"},
        {3, "cmbListagem2", "\n", "cmbRubrica"},
        {3, "cmbRubrica", "Nada\n", "cmbRubrica", {inexistente}, 0, {{"cmbRubrica", ""}}},
        {3, "cmbRubrica", "Limpeza\n", "mkbDtDe2"},
        {3, "mkbDtDe2", "01062025\n", "mkbDtDe2", {superior}, 0, {{"mkbDtDe2", ""}}, {{"mkbDtAte2", "01-05-2025"}}},
        {3, "mkbDtAte2", "\n", "mkbDtAte2", {}, 38},
        // Page 4 "Condomínios": condominium, manager, date; Backspace clears
        // the manager; Enter in the date prints, or empties a wrong one.
        {4, "cmbCondominio4", "C001\n", "cmbGestor"},
        {4, "cmbGestor", "G\n", "mkbDtAte3", {}, 0, {{"cmbGestor", "Gestora"}}},
        {4, "cmbGestor", "G\b", "cmbGestor", {}, 0, {{"cmbGestor", ""}}},
        {4, "mkbDtAte3", "3102\n", "mkbDtAte3", {txt::DataInvalida}, 0, {{"mkbDtAte3", ""}}},
        {4, "mkbDtAte3", "30062025\n", "mkbDtAte3", {}, 32},
        // Pages 5 and 6: Backspace clears the lists' choice.
        {5, "CboCondominioGeral", "C\b", "CboCondominioGeral", {}, 0, {{"CboCondominioGeral", ""}}},
        {5, "CboGestorGeral", "G\b", "CboGestorGeral", {}, 0, {{"CboGestorGeral", ""}}},
        {6, "cboCondominio", "C\b", "cboCondominio", {}, 0, {{"cboCondominio", ""}}},
        {6, "cboGestor", "G\b", "cboGestor", {}, 0, {{"cboGestor", ""}}},
        // A date typed with its separators into a picker ticked and reached
        // by Tab is the date typed.
        {5, "DataInicioConsultaMarcada", " \t16-05-2025", "DataInicioConsulta", {}, 0, {{"DataInicioConsulta", "16-05-2025"}}},
        {5, "DataFimConsultaMarcada", " \t1-3-2024", "DataFimConsulta", {}, 0, {{"DataFimConsulta", "01-03-2024"}}},
    };
    drive<listings::ui::CurrentAccountsWindow>("SSTab1", cases);
}

// The summary tables: the condominium checked as Enter leaves it, then its
// exercise; a year typed in part is refused.
TEST_P(ListingKeysTest, TheSummaryTablesWindow)
{
    const std::vector<Case> cases = {
        {-1, "cmbCondominio", "C001\n", "mkbExercicio", {}, 0,
         {{"mkbExercicio", "2025"}, {"mkbDtInicialOrcamento", "01-01-2025"}, {"mkbDtFinalOrcamento", "31-12-2025"}}},
        {-1, "cmbCondominio", "C777\n", "cmbCondominio", {txt::RegistoInexistente}, 0, {{"cmbCondominio", ""}}},
        {-1, "cmbCondominio", "C009\n", "cmbCondominio", {txt::EsteCondominioNaoEstaActivo}, 0, {{"cmbCondominio", ""}}},
        {-1, "mkbExercicio", "20\n", "mkbExercicio", {txt::ExercicioInvalido}},
        {-1, "mkbExercicio", "\t", "mkbDtInicialOrcamento"},
    };
    drive<listings::ui::SummaryTablesWindow>("", cases);
}

// A condominium picked from the summary tables' list, by the arrow keys or
// a click, takes the clerk on to its exercise.
TEST_P(ListingKeysTest, PickingTheSummaryTablesCondominiumMovesToItsExercise)
{
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "key" : "click");
        auto* w = open<listings::ui::SummaryTablesWindow>();
        auto* box = child<QComboBox>(w, "cmbCondominio");
        box->setFocus();
        test::settle();
        if (byKey) {
            QTest::keyClick(box, Qt::Key_Down);
        } else {
            box->setCurrentIndex(0);
            emit box->activated(0);
        }
        test::settle();
        EXPECT_EQ(test::focusedName(w), QStringLiteral("mkbExercicio"));
        EXPECT_EQ(child<lumiro::ui::MaskedBox>(w, "mkbExercicio")->maskedText(), QStringLiteral("2025"));
        EXPECT_EQ(box->currentText(), QStringLiteral("C001 - Aurora"));
    }
}

// The miscellaneous listings: each page's Enter chain and its last box's
// listing, the deposit's dates in order from Enter, and the keys that clear
// a choice.
TEST_P(ListingKeysTest, TheMiscellaneousListingsWindow)
{
    const Boxes invertedDeposit{{"DtInicioDeposito", "10-06-2025"}, {"DtFimDeposito", "01-06-2025"}};
    const std::vector<Case> cases = {
        // Page 0 "Mapa de caixa".
        {0, "cmbCondominio1", "C001\n", "cmbGestor1", {}, 0, {{"cmbCondominio1", "C001 - Aurora"}}},
        {0, "cmbCondominio1", "C777\n", "cmbCondominio1", {txt::RegistoInexistente}, 0, {{"cmbCondominio1", ""}}},
        {0, "cmbGestor1", "G\n", "dtInicioCaixaMarcada", {}, 0, {{"cmbGestor1", "Gestora"}}},
        {0, "cmbGestor1", "G\b", "cmbGestor1", {}, 0, {{"cmbGestor1", ""}}},
        {0, "dtInicioCaixaMarcada", "\n", "dtInicioCaixaMarcada"},
        // A date typed with its separators, reached by Tab or Enter, is the
        // date typed.
        {0, "cmbGestor1", "G\n \t16-05-2025", "dtInicioCaixa", {}, 0, {{"dtInicioCaixa", "16-05-2025"}}},
        {0, "dtInicioCaixa", "\n", "dtInicioCaixa", {}, 0, {}, {{"dtInicioCaixaMarcada", "X"}}},
        {0, "dtFimCaixa", "\n", "chkFormaPagamento0", {txt::DataInvalidaInferiorADataInicial_10657}, 0,
         {{"dtInicioCaixaMarcada", ""}},
         {{"dtInicioCaixaMarcada", "X"}, {"dtInicioCaixa", "10-06-2025"}, {"dtFimCaixaMarcada", "X"}, {"dtFimCaixa", "01-06-2025"}}},
        // Page 1 "Depósito de cheques": manager, first date, last date,
        // whose Enter prints; dates the wrong way round untick the date
        // Enter was pressed in, and the focus stays with it.
        {1, "cmbGestor2", "G\n", "DtInicioDeposito"},
        {1, "cmbGestor2", "G\n", "DtInicioDepositoMarcada", {}, 0, {}, {{"DtInicioDepositoMarcada", ""}}},
        {1, "DtInicioDeposito", "\n", "DtFimDeposito"},
        {1, "cmbGestor2", "G\n16-05-2025\n20-05-2025", "DtFimDeposito", {}, 0,
         {{"DtInicioDeposito", "16-05-2025"}, {"DtFimDeposito", "20-05-2025"}}},
        {1, "DtInicioDepositoMarcada", "\n", "DtFimDeposito"},
        {1, "DtInicioDeposito", "\n", "DtInicioDepositoMarcada", {txt::DataInvalidaSuperiorADataDe_10659}, 0,
         {{"DtInicioDepositoMarcada", ""}, {"DtFimDepositoMarcada", "X"}}, invertedDeposit},
        {1, "DtFimDeposito", "\n", "DtFimDeposito", {}, 59},
        {1, "DtFimDeposito", "\n", "DtFimDepositoMarcada", {txt::DataInvalidaInferiorADataInicial_10657}, 0,
         {{"DtFimDepositoMarcada", ""}, {"DtInicioDepositoMarcada", "X"}}, invertedDeposit},
        // Page 2 "Fracções em contencioso": condominium, manager, state,
        // whose Enter checks the dates' order and prints.
        {2, "cmbCondominio3", "C001\n", "cmbGestor3"},
        {2, "cmbGestor3", "\n", "cmbEstCont"},
        {2, "cmbEstCont", "P\b", "cmbEstCont", {}, 0, {{"cmbEstCont", ""}}},
        {2, "cmbEstCont", "\n", "cmbEstCont", {}, 66},
        {2, "DtInicioContenciosoMarcada", " \t16-05-2025", "DtInicioContencioso", {}, 0, {{"DtInicioContencioso", "16-05-2025"}}},
        {2, "cmbEstCont", "\n", "cmbEstCont", {txt::DataInvalidaADataFinalNao}, 0, {{"DtFimContenciosoMarcada", ""}},
         {{"DtInicioContenciosoMarcada", "X"}, {"DtInicioContencioso", "01-06-2025"},
          {"DtFimContenciosoMarcada", "X"}, {"DtFimContencioso", "01-01-2025"}}},
        // Page 3 "Rubricas Orçamentadas": heading, manager, exercise,
        // format, whose Enter prints.
        {3, "cmbRubrica", "Limpeza\n", "cmbGestor4"},
        {3, "cmbRubrica", "Nada\n", "cmbRubrica", {txt::RegistoInexistente}, 0, {{"cmbRubrica", ""}}},
        {3, "cmbGestor4", "\n", "mkbExercicio"},
        {3, "mkbExercicio", "2025\n", "cmbListagem4"},
        {3, "mkbExercicio", "2025\n\n", "cmbListagem4", {}, 96},
        // Page 5 "Declaração de IRS": a year of fewer than four digits keeps
        // the focus; Backspace clears the condominium.
        {5, "MkeAno", "20\t", "MkeAno", {txt::PorFavorInsiraUmAnoValido}},
        {5, "CmbCondominio", "C001\b", "CmbCondominio", {}, 0, {{"CmbCondominio", ""}}},
        {5, "txtLocal", "Porto\t16-05-2025", "dtIRS", {}, 0, {{"dtIRS", "16-05-2025"}}},
    };
    drive<listings::ui::MiscellaneousWindow>("aTab", cases);
}
