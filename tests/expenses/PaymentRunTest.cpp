// Payment runs: documents settled in full or in part with their zone lines
// scaled, the remainders numbered in their own condominiums, one movement
// for the run; the checks that refuse with nothing written, and all or
// nothing shown by injected failures.
#include "expenses/PaymentRun.h"
#include "expenses/ExpenseRecords.h"

#include "ExpenseFixtures.h"
#include "../banking/BankingFixtures.h"

#include "banking/FormaPagamento.h"
#include "core/ErrorReport.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "processing/ProcessingDeletion.h"
#include "support/TestDatabase.h"
#include "support/TwoWorkstations.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

using namespace lumiro;
using namespace lumiro::expenses;

namespace {
namespace FILE_LOCAL {
using Desfecho = ResultadoPagamento::Desfecho;
} // namespace FILE_LOCAL

// Builds Money values from euro texts so expected zone lines read as a list.
std::vector<Money> eurs(std::initializer_list<const char*> l)
{
    std::vector<Money> v;
    for (const char* s : l)
        v.push_back(test::euros(s));
    return v;
}

// A1 has three zones (Garagem, Norte, Sul) and B2 has one. There are two third parties, one
// heading, and a BEX account linked to A1. User XX holds all four rights on kRightsKey and is the
// session's user.
class PaymentRunTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Sol"));
        test::addCondominium(db(), QStringLiteral("B2"), QStringLiteral("Mar"));
        for (const char* nome : {"Garagem", "Norte", "Sul"})
            zonasA_.push_back(test::addZone(db(), QStringLiteral("A1"), QString::fromLatin1(nome)));
        zonaB_ = test::addZone(db(), QStringLiteral("B2"), QStringLiteral("Geral"));
        fornecedor_ = test::addThirdParty(db(), QStringLiteral("Limpezas Sol"));
        outro_ = test::addThirdParty(db(), QStringLiteral("Obras Lda"));
        rubrica_ = test::addHeading(db(), QStringLiteral("Limpeza"));
        conta_ = test::addAccount(db(), QStringLiteral("BEX"), QStringLiteral("0012345"));
        test::linkAccount(db(), QStringLiteral("A1"), conta_, true);
        // With ContabilisticoBancario on, movement descriptions take the "D numbers - T
        // number-name" layout, as the first run test expects.
        SetupRow::write(db(), {{QStringLiteral("DT"), true}, {QStringLiteral("RT"), true},
                               {QStringLiteral("ContabilisticoBancario"), true}});
        test::addUser(db(), QStringLiteral("XX"), QStringLiteral("Ana"), 3);
        test::setRights(db(), QStringLiteral("XX"), kRightsKey, 1, 1, 1, 1);
        // Runs are checked against XX's rights, and the remainders they create are expected to
        // carry CriadoPor XX.
        session().userCode = QStringLiteral("XX");
    }

    // A stored open document with its zone lines; the counter of its kind
    // follows its number.
    std::int64_t documento(const QString& cond, std::int64_t numero, const char* valor,
                           const std::vector<std::pair<std::int64_t, const char*>>& linhas, bool receita = false,
                           std::int64_t fornecedor = 0)
    {
        // Each document is dated 01-03-2024, falls due on 01-04-2024, is open, and has its
        // document text "F-" plus its number.
        const std::int64_t cod = test::ExpenseRow{cond,
                                                  receita,
                                                  numero,
                                                  fornecedor != 0 ? fornecedor : fornecedor_,
                                                  rubrica_,
                                                  QDate(2024, 3, 1),
                                                  test::euros(valor),
                                                  {},
                                                  QDate(2024, 4, 1),
                                                  QStringLiteral("F-%1").arg(numero)}
                                     .insert(db());
        // Sets fields a remainder is expected to copy (Reparticao, Orcamentada, TipoProc, CodProc
        // 9); Descricao is nulled here, yet the first test finds the remainder's filled.
        db().exec(QStringLiteral("UPDATE TDespesa SET Reparticao = 'M', Orcamentada = ?, Descricao = NULL, "
                                 "TipoProc = 'O', CodProc = 9 WHERE CodDespesa = ?"),
                  {true, cod});
        for (const auto& [zona, v] : linhas)
            db().exec(QStringLiteral("INSERT INTO TLinhasDespesa (CodDespesa, CodZona, Valor) VALUES (?, ?, ?)"),
                      {cod, zona, test::euros(v)});
        // The counter follows the number, so the next remainder in that condominium takes number +
        // 1: document 22 leads to remainder 23.
        db().exec(QStringLiteral("UPDATE TContador SET %1 = ? WHERE CodCondominio = ?")
                      .arg(receita ? QStringLiteral("NReceita") : QStringLiteral("NDespesa")),
                  {numero, cond});
        return cod;
    }

    // The run as the window asks for it: the third party's open documents
    // listed, `valores` typed against them by document code.
    PedidoPagamento pedido(const std::map<std::int64_t, QString>& valores, bool receita = false,
                           int forma = banking::forma::Transferencia)
    {
        // Fornecedor and nDocPagam carry stray spaces; the run is expected to store and describe
        // them trimmed, as "TR-5" and "Limpezas Sol".
        PedidoPagamento p;
        p.receita = receita;
        p.codFornecedor = fornecedor_;
        p.fornecedor = QStringLiteral("Limpezas Sol ");
        p.dtPag = QDate(2024, 3, 20);
        p.formaPagamento = forma;
        p.codConta = conta_;
        p.nDocPagam = QStringLiteral(" TR-5");
        FiltroPagamento f;
        f.receita = receita;
        f.codFornecedor = fornecedor_;
        f.ordem = OrdemPagamento::Numero;
        // Only documents open when pedido is called are listed, in number order, so changes made
        // to the database afterwards leave the request behind them. Documents without a typed
        // amount get an empty amount.
        for (const DocumentoAberto& d : documentosAbertos(db(), f)) {
            const auto v = valores.find(d.codDespesa);
            p.linhas.push_back({d, v == valores.end() ? QString() : v->second});
        }
        return p;
    }

    // Runs with the fixture's session, and so with user XX and its rights.
    ResultadoPagamento paga(const PedidoPagamento& p) { return PaymentRun::paga(session(), p); }

    std::vector<Money> linhas(std::int64_t cod)
    {
        std::vector<Money> v;
        // Ordered by zone code so values can be compared position by position.
        db().forEach(QStringLiteral("SELECT Valor FROM TLinhasDespesa WHERE CodDespesa = ? ORDER BY CodZona"), {cod},
                     [&](const db::Row& r) {
                         v.push_back(r.money(u"Valor"));
                         return true;
                     });
        return v;
    }
    db::Row linha(std::int64_t cod)
    {
        return *db().queryOne(QStringLiteral("SELECT * FROM TDespesa WHERE CodDespesa = ?"), {cod});
    }
    // Reads one counter column of the condominium, NDespesa unless another is named.
    std::int64_t contador(const QString& cond, const char* coluna = "NDespesa")
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM TContador WHERE CodCondominio = ?").arg(QString::fromLatin1(coluna)),
                           {cond})
            .toInt();
    }

    // Everything a run may write: documents, lines, counters, movements, links.
    QString estado()
    {
        // Dumps every row a run can write, pipe-joined in key order, into one text. Two snapshots
        // compare equal only when nothing was written between them.
        QStringList s;
        const auto add = [&](const QString& sql) {
            db().forEach(sql, {}, [&](const db::Row& r) {
                QStringList c;
                for (int i = 0; i < r.size(); ++i)
                    c << r.at(i).toText();
                s << c.join(QLatin1Char('|'));
                return true;
            });
        };
        add(QStringLiteral("SELECT CodDespesa, CodCondominio, NDespesa, NReceita, Valor, DtPag, FormPagam, "
                           "CodContaBancaria, NDocPagam FROM TDespesa ORDER BY CodDespesa"));
        add(QStringLiteral("SELECT CodDespesa, CodZona, Valor FROM TLinhasDespesa ORDER BY CodDespesa, CodZona"));
        add(QStringLiteral("SELECT CodCondominio, NDespesa, NReceita FROM TContador ORDER BY CodCondominio"));
        add(QStringLiteral("SELECT nid, Valor, Descricao FROM contas.TMovimentos ORDER BY nid"));
        add(QStringLiteral("SELECT NidMovimento, NidDocumento, TipoDoc FROM contas.TMovimentosDocumentos ORDER BY NID"));
        return s.join(QLatin1Char('\n'));
    }

    std::vector<std::int64_t> zonasA_;
    std::int64_t zonaB_ = 0;
    std::int64_t fornecedor_ = 0;
    std::int64_t outro_ = 0;
    std::int64_t rubrica_ = 0;
    std::int64_t conta_ = 0;
};
LUMIRO_BOTH_ENGINES(PaymentRunTest);

} // namespace

TEST_P(PaymentRunTest, PartialAndFullSettlementsOverTwoCondominiumsMakeOneMovement)
{
    const std::int64_t a = documento(QStringLiteral("A1"), 21, "11",
                                     {{zonasA_[0], "5"}, {zonasA_[1], "3"}, {zonasA_[2], "3"}});
    const std::int64_t b = documento(QStringLiteral("A1"), 22, "10",
                                     {{zonasA_[0], "4"}, {zonasA_[1], "3,33"}, {zonasA_[2], "2,66"}});
    const std::int64_t c = documento(QStringLiteral("B2"), 7, "8", {{zonaB_, "8"}});
    const ResultadoPagamento r =
        paga(pedido({{a, QStringLiteral("1")}, {b, QStringLiteral("10,00")}, {c, QStringLiteral("3.5")}}));
    ASSERT_TRUE(r.pago()) << (r.mensagens.empty() ? "" : r.mensagens[0].texto.toStdString());
    EXPECT_TRUE(r.mensagens.empty());
    // The order is the request's grid order by number: c (7), then a (21), then b (22).
    EXPECT_EQ(r.liquidados, (std::vector<std::int64_t>{c, a, b}));
    ASSERT_EQ(r.remanescentes.size(), 2u);
    EXPECT_EQ(r.total, test::euros("14,5"));

    // The part paid keeps the document, its lines scaled and corrected.
    const db::Row pa = linha(a);
    EXPECT_EQ(pa.money(u"Valor"), test::euros("1"));
    EXPECT_EQ(pa.date(u"DtPag"), QDate(2024, 3, 20));
    // A transfer is stored as "T".
    EXPECT_EQ(pa.text(u"FormPagam"), QStringLiteral("T"));
    EXPECT_EQ(pa.integer(u"CodContaBancaria"), conta_);
    EXPECT_EQ(pa.text(u"NDocPagam"), QStringLiteral("TR-5"));
    // Scaling 5, 3 and 3 to 1 of 11 gives 0,45, 0,27 and 0,27, which add to 0,99. The missing cent
    // goes to the greatest line, making 0,46.
    EXPECT_EQ(linhas(a), eurs({"0,46", "0,27", "0,27"}));
    // Paid in full: lines that did not add up are put right.
    EXPECT_EQ(linha(b).money(u"Valor"), test::euros("10"));
    // The lines added to 9,99, so the greatest line, 4, takes the cent and becomes 4,01.
    EXPECT_EQ(linhas(b), eurs({"4,01", "3,33", "2,66"}));
    EXPECT_EQ(linhas(c), eurs({"3,50"}));

    // The remainders: open, numbered in their own condominium, the fields copied.
    const db::Row ra = linha(r.remanescentes[1]);
    EXPECT_EQ(ra.text(u"CodCondominio"), QStringLiteral("A1"));
    EXPECT_EQ(ra.integer(u"NDespesa"), 23);
    EXPECT_EQ(ra.integer(u"NReceita"), 0);
    EXPECT_EQ(ra.money(u"Valor"), test::euros("10"));
    EXPECT_TRUE(ra.isNull(u"DtPag"));
    EXPECT_EQ(ra.text(u"FormPagam"), QString());
    EXPECT_TRUE(ra.isNull(u"CodContaBancaria"));
    EXPECT_EQ(ra.text(u"NDocumento"), QStringLiteral("F-21"));
    EXPECT_EQ(ra.date(u"DtDesp"), QDate(2024, 3, 1));
    EXPECT_EQ(ra.date(u"DtVenc"), QDate(2024, 4, 1));
    EXPECT_EQ(ra.text(u"Reparticao"), QStringLiteral("M"));
    EXPECT_TRUE(ra.boolean(u"Orcamentada"));
    EXPECT_EQ(ra.integer(u"CodProc"), 9);
    EXPECT_EQ(ra.integer(u"CodFornecedor"), fornecedor_);
    EXPECT_FALSE(ra.isNull(u"Descricao"));
    EXPECT_EQ(ra.text(u"CriadoPor"), QStringLiteral("XX"));
    EXPECT_EQ(linhas(r.remanescentes[1]), eurs({"4,54", "2,73", "2,73"}));
    // c's remainder is 8 - 3,5 = 4,50, numbered 8 after B2's counter of 7.
    const db::Row rc = linha(r.remanescentes[0]);
    EXPECT_EQ(rc.text(u"CodCondominio"), QStringLiteral("B2"));
    EXPECT_EQ(rc.integer(u"NDespesa"), 8);
    EXPECT_EQ(linhas(r.remanescentes[0]), eurs({"4,50"}));
    EXPECT_EQ(contador(QStringLiteral("A1")), 23);
    EXPECT_EQ(contador(QStringLiteral("B2")), 8);

    // One movement for the run, minus the amounts settled, linked to each.
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos")), 1);
    const db::Row m = *db().queryOne(QStringLiteral("SELECT nid, Valor, Descricao, DataMov FROM contas.TMovimentos"));
    // For expenses the movement is minus the total settled; the revenue test expects a positive
    // one.
    EXPECT_EQ(m.money(u"Valor"), test::euros("-14,5"));
    // The settled numbers appear in run order, then the form letter with the trimmed document
    // number, then the trimmed third-party name.
    EXPECT_EQ(m.text(u"Descricao"), QStringLiteral("D 7,21,22 - T TR-5-Limpezas Sol"));
    EXPECT_EQ(m.date(u"DataMov"), QDate(2024, 3, 20));
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentosDocumentos WHERE NidMovimento = ? "
                                                 "AND TipoDoc = 'D'"),
                            {m.integer(u"nid")}),
              3);

    // The remainders are listed open at once; the settled ones are gone.
    FiltroPagamento f;
    f.codFornecedor = fornecedor_;
    std::vector<std::int64_t> abertos;
    for (const DocumentoAberto& d : documentosAbertos(db(), f))
        abertos.push_back(d.codDespesa);
    // With no order set in the filter, A1's remainder is expected before B2's.
    EXPECT_EQ(abertos, (std::vector<std::int64_t>{r.remanescentes[1], r.remanescentes[0]}));
}

// reparteLinhas scales each line by part/total, rounding half to even, then puts the difference to
// the part on the greatest line, the first among equals. For 2 of 3 over three 1's, each becomes
// 0,67 and the sum is 2,01, so the first gives back the cent as 0,66. For 0,05 of 2, each 0,025
// rounds to 0,02, and the first takes the lost cent.
TEST(PaymentRunRules, ZoneLinesScaledToAPart)
{
    struct Case {
        const char* what;
        std::vector<Money> linhas;
        const char* parte;
        const char* total;
        std::vector<Money> esperado;
    };
    const std::vector<Case> cases{
        {"one of three equal lines takes the cent, the first", eurs({"1", "1", "1"}), "1", "3", eurs({"0,34", "0,33", "0,33"})},
        {"and takes it back in the remainder", eurs({"1", "1", "1"}), "2", "3", eurs({"0,66", "0,67", "0,67"})},
        {"the greatest line, not the first", eurs({"3", "5", "3"}), "1", "11", eurs({"0,27", "0,46", "0,27"})},
        {"a line of 0 is never corrected", eurs({"0", "1", "2"}), "1", "3", eurs({"0", "0,33", "0,67"})},
        {"a document of 0 keeps lines of 0", eurs({"0", "0"}), "0", "0", eurs({"0", "0"})},
        {"negative lines of a negative document", eurs({"-2", "-1"}), "-1", "-3", eurs({"-0,67", "-0,33"})},
        {"halves to even", eurs({"1", "1"}), "0,05", "2", eurs({"0,03", "0,02"})},
        {"no lines", {}, "1", "3", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reparteLinhas(c.linhas, test::euros(c.parte), test::euros(c.total)), c.esperado) << c.what;
}

// descricaoPagamento puts the documents before the payment with the first flag on, and after it
// with the flag off. A blank number drops the form part, leaving " - " in the second layout.
// Revenues use RE and cheques Ch. The long name is cut so the expected text ends after "Quinta" at
// 50 characters.
TEST(PaymentRunRules, MovementDescriptionsInBothLayouts)
{
    using banking::forma::Cheque;
    using banking::forma::Transferencia;
    struct Case {
        bool contabilistico;
        bool receita;
        std::optional<int> forma;
        const char* numero;
        const char* fornecedor;
        const char* esperado;
    };
    const std::vector<Case> cases{
        {true, false, Transferencia, "TR-5", "Limpezas Sol", "D 21,22 - T TR-5-Limpezas Sol"},
        {false, false, Transferencia, "TR-5", "Limpezas Sol", "T TR-5 - D 21,22-Limpezas Sol"},
        {false, false, Transferencia, "", "Limpezas Sol", " - D 21,22-Limpezas Sol"},
        {true, false, Transferencia, "  ", " Limpezas Sol ", "D 21,22-Limpezas Sol"},
        {true, true, Cheque, "4711", "Aguas", "RE 21,22 - Ch 4711-Aguas"},
        {false, true, Cheque, "4711", "Aguas", "Ch 4711 - RE 21,22-Aguas"},
        {true, false, Cheque, "4711", "Condomínio dos Jardins da Quinta do Lago Norte",
         "D 21,22 - Ch 4711-Condomínio dos Jardins da Quinta"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(descricaoPagamento(c.contabilistico, c.receita, {21, 22}, c.forma, QString::fromUtf8(c.numero),
                                     QString::fromUtf8(c.fornecedor)),
                  QString::fromUtf8(c.esperado));
}

// verificaValorCelula returns 0 for an accepted amount, otherwise a text id. The amount is first
// taken to the cent, half to even, so 10,001 counts as 10,00. Expenses and revenues get different
// over-value messages. For a negative document the bound turns round: 5 passes on -3 while -4 does
// not.
TEST(PaymentRunRules, TheAmountCellTakesNoMoreThanTheValue)
{
    // The keys typed into the cell: tests/app/AmountCellsTest.
    struct Case {
        const char* valor;
        const char* documento;
        bool receita;
        int mensagem;
    };
    const std::vector<Case> cases{
        {"", "10", false, 0},
        {"10", "10", false, 0},
        {"10,001", "10", false, 0}, // to the cent, halves to even: 10,00
        {"10,01", "10", false, txt::ValorInvalidoExcedeOValorDa_12181},
        {"10,01", "10", true, txt::ValorInvalidoExcedeOValorDa_12182},
        {"1,2,3", "10", false, txt::ValorInvalido},
        {",", "10", false, txt::ValorInvalido},
        {"5", "-3", false, 0},   // beyond a negative value means below it
        {"-3,00", "-3", false, 0}, // a negative document's whole value, double-clicked
        {"-4", "-3", false, txt::ValorInvalidoExcedeOValorDa_12181},
        {"0", "0", false, 0},
    };
    for (const Case& c : cases) {
        LinhaPagamento l;
        l.documento.valor = test::euros(c.documento);
        l.valor = QString::fromLatin1(c.valor);
        EXPECT_EQ(verificaValorCelula(l, c.receita), c.mensagem) << c.valor << " on " << c.documento;
    }

    // A double click copies the value or clears the amount.
    LinhaPagamento l;
    l.documento.valor = test::euros("1234,5");
    EXPECT_EQ(alternaValor(l), QStringLiteral("1234,50"));
    l.valor = QStringLiteral("3");
    EXPECT_EQ(alternaValor(l), QString());
}

// Each case breaks its own check and also a later one. The message shows which check runs first:
// with both the third party and the date cleared, the third-party message wins.
TEST_P(PaymentRunTest, EachCheckRefusesInItsOrderWithNothingWritten)
{
    const std::int64_t a = documento(QStringLiteral("A1"), 21, "11", {{zonasA_[0], "11"}});
    const QString antes = estado();
    struct Case {
        const char* what;
        std::function<void(PedidoPagamento&)> muda;
        QString mensagem;
        FocoPagamento foco = FocoPagamento::Nenhum;
    };
    // "Paid before the document's date" uses 29-02, one day before DtDesp, and also clears the
    // account; the date message wins. An account-less transfer with the amount "x" shows the
    // account check comes before the amount check. The first three checks also set a focus.
    const std::vector<Case> cases{
        {"no third party", [](PedidoPagamento& p) { p.codFornecedor = 0; p.dtPag = {}; }, texto(txt::InsiraOTerceiro, 0),
         FocoPagamento::Fornecedor},
        {"no date", [](PedidoPagamento& p) { p.dtPag = {}; p.formaPagamento.reset(); }, texto(txt::DataInvalida, 0),
         FocoPagamento::Data},
        {"no form", [](PedidoPagamento& p) { p.formaPagamento.reset(); p.linhas[0].valor.clear(); },
         texto(txt::InsiraAFormaDePagamento, 0), FocoPagamento::Forma},
        {"nothing marked", [](PedidoPagamento& p) { p.linhas[0].valor = QStringLiteral(" "); },
         texto(txt::SeleccioneUmaDespesaParaPagamento, 0)},
        {"an amount of 0 marks nothing", [](PedidoPagamento& p) { p.linhas[0].valor = QStringLiteral("0,00"); },
         texto(txt::SeleccioneUmaDespesaParaPagamento, 0)},
        {"paid before the document's date", [](PedidoPagamento& p) { p.dtPag = QDate(2024, 2, 29); p.codConta = 0; },
         texto(txt::ADataDePagamentoNaoPode_10062, 0)},
        {"a form that posts without an account", [](PedidoPagamento& p) { p.codConta = 0; p.linhas[0].valor = QStringLiteral("x"); },
         texto(txt::PorFavorPreenchaAContaBancaria, 0)},
        {"an amount that is no number", [](PedidoPagamento& p) { p.linhas[0].valor = QStringLiteral("1,2,3"); },
         texto(txt::ValorInvalidoPorFavorInsiraUm, 0)},
        {"an amount above the value", [](PedidoPagamento& p) { p.linhas[0].valor = QStringLiteral("11,01"); },
         texto(txt::ValorInvalidoOValorAPagar, 0)},
    };
    for (const Case& c : cases) {
        // A fresh request each time, with a valid 5 against a's 11, so only the case's changes
        // fail.
        PedidoPagamento p = pedido({{a, QStringLiteral("5")}});
        c.muda(p);
        const ResultadoPagamento r = paga(p);
        EXPECT_EQ(r.desfecho, FILE_LOCAL::Desfecho::Recusado) << c.what;
        ASSERT_EQ(r.mensagens.size(), 1u) << c.what;
        EXPECT_EQ(r.mensagens[0].texto, c.mensagem) << c.what;
        EXPECT_EQ(r.foco, c.foco) << c.what;
    }
    // The writer's own right: altering documents.
    test::setRights(db(), QStringLiteral("XX"), kRightsKey, 1, 0, 1, 1);
    const ResultadoPagamento r = paga(pedido({{a, QStringLiteral("5")}}));
    EXPECT_EQ(r.desfecho, FILE_LOCAL::Desfecho::Recusado);
    ASSERT_EQ(r.mensagens.size(), 1u);
    // None of the refusals, including the rights one, changed any table.
    EXPECT_EQ(estado(), antes);
}

TEST_P(PaymentRunTest, AnAmountOfZeroLeavesTheDocumentAsItWas)
{
    const std::int64_t a = documento(QStringLiteral("A1"), 21, "11", {{zonasA_[0], "11"}});
    const std::int64_t b = documento(QStringLiteral("A1"), 22, "4", {{zonasA_[1], "4"}});
    const db::Row antes = linha(a);
    // The amount "0" leaves a out of the run, so only b is settled and described.
    const ResultadoPagamento r = paga(pedido({{a, QStringLiteral("0")}, {b, QStringLiteral("4")}}));
    ASSERT_TRUE(r.pago());
    EXPECT_EQ(r.liquidados, (std::vector<std::int64_t>{b}));
    EXPECT_TRUE(r.remanescentes.empty());
    EXPECT_TRUE(linha(a).isNull(u"DtPag"));
    EXPECT_EQ(linha(a).money(u"Valor"), antes.money(u"Valor"));
    EXPECT_EQ(linhas(a), eurs({"11"}));
    // No remainder was made, so A1's counter stays at 22.
    EXPECT_EQ(contador(QStringLiteral("A1")), 22);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Descricao FROM contas.TMovimentos")).toText(),
              QStringLiteral("D 22 - T TR-5-Limpezas Sol"));
}

// B2 has no counter row, so the whole run is refused before A1's document is written. The reply is
// the anomaly message as an Error.
TEST_P(PaymentRunTest, ACondominiumWithoutItsCounterRowRefusesTheWholeRun)
{
    const std::int64_t a = documento(QStringLiteral("A1"), 21, "11", {{zonasA_[0], "11"}});
    const std::int64_t c = documento(QStringLiteral("B2"), 7, "8", {{zonaB_, "8"}});
    db().exec(QStringLiteral("DELETE FROM TContador WHERE CodCondominio = 'B2'"));
    const QString antes = estado();
    const ResultadoPagamento r = paga(pedido({{a, QStringLiteral("11")}, {c, QStringLiteral("3")}}));
    EXPECT_EQ(r.desfecho, FILE_LOCAL::Desfecho::Recusado);
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_EQ(r.mensagens[0].texto, anomalyMessage(0, session().install.supportEmail));
    EXPECT_EQ(r.mensagens[0].kind, MessageKind::Error);
    EXPECT_EQ(estado(), antes);

    // A counter behind the documents stored is refused the same way.
    db().exec(QStringLiteral("INSERT INTO TContador (CodCondominio, NDespesa, NReceita) VALUES ('B2', 5, 0)"));
    const QString atrasado = estado();
    EXPECT_EQ(paga(pedido({{a, QStringLiteral("11")}, {c, QStringLiteral("3")}})).desfecho,
              FILE_LOCAL::Desfecho::Recusado);
    EXPECT_EQ(estado(), atrasado);
}

TEST_P(PaymentRunTest, AFailureMidRunKeepsNothingAndNamesTheError)
{
    const std::int64_t a = documento(QStringLiteral("A1"), 21, "11", {{zonasA_[0], "5"}, {zonasA_[1], "6"}});
    const std::int64_t c = documento(QStringLiteral("B2"), 7, "8", {{zonaB_, "8"}});
    const QString antes = estado();
    // B2's document (7) goes first and is written whole; A1's remainder
    // then cannot get its lines.
    test::failOn(db(), QStringLiteral("BEFORE INSERT"), QStringLiteral("TLinhasDespesa"),
                 QStringLiteral("NEW.CodZona = %1").arg(zonasA_[1]));
    const ResultadoPagamento r = paga(pedido({{a, QStringLiteral("2")}, {c, QStringLiteral("3")}}));
    // Triggers are removed before the assertions so the state snapshot below reads the tables as
    // the run left them.
    test::stopFailing(db(), QStringLiteral("TLinhasDespesa"));
    EXPECT_EQ(r.desfecho, FILE_LOCAL::Desfecho::Falhou);
    ASSERT_EQ(r.mensagens.size(), 1u);
    const QString m = r.mensagens[0].texto;
    EXPECT_TRUE(m.startsWith(texto(txt::OcorreuUmErroAoEfectuarO_11577, 0))) << m.toStdString();
    // After the fixed prefix, the message is expected to hold a number, " - " and a text.
    EXPECT_TRUE(m.mid(texto(txt::OcorreuUmErroAoEfectuarO_11577, 0).size()).contains(QRegularExpression(QStringLiteral("^\\d+ - .+"))))
        << m.toStdString();
    EXPECT_TRUE(r.liquidados.empty());
    // c, already written, is rolled back with the rest.
    EXPECT_EQ(estado(), antes);
}

TEST_P(PaymentRunTest, AFailingMovementLeavesTheRunCommittedWithoutIt)
{
    const std::int64_t a = documento(QStringLiteral("A1"), 21, "11", {{zonasA_[0], "11"}});
    // Only the movement insert fails; the documents' writes stay and the run still reports paid.
    test::failOn(db(), QStringLiteral("BEFORE INSERT"), QStringLiteral("contas.TMovimentos"));
    const ResultadoPagamento r = paga(pedido({{a, QStringLiteral("6")}}));
    ASSERT_TRUE(r.pago());
    ASSERT_FALSE(r.mensagens.empty());
    // The last message tells that the movement could not be written.
    EXPECT_EQ(r.mensagens.back().texto, texto(txt::NaoFoiPossivelGravarAutomaticamenteO, 0));
    EXPECT_EQ(linha(a).money(u"Valor"), test::euros("6"));
    EXPECT_EQ(r.remanescentes.size(), 1u);
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos")), 0);
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentosDocumentos")), 0);
}

TEST_P(PaymentRunTest, ADocumentPaidElsewhereSinceItWasListedRefusesTheRun)
{
    const std::int64_t a = documento(QStringLiteral("A1"), 21, "11", {{zonasA_[0], "11"}});
    const std::int64_t b = documento(QStringLiteral("A1"), 22, "4", {{zonasA_[1], "4"}});
    // The request lists a and b as open and carries their values at listing time.
    const PedidoPagamento p = pedido({{a, QStringLiteral("3")}, {b, QStringLiteral("4")}});
    // Another workstation pays b, then another alters a.
    db().exec(QStringLiteral("UPDATE TDespesa SET DtPag = ? WHERE CodDespesa = ?"), {QDate(2024, 3, 15), b});
    QString antes = estado();
    ResultadoPagamento r = paga(p);
    EXPECT_EQ(r.desfecho, FILE_LOCAL::Desfecho::Recusado);
    ASSERT_EQ(r.mensagens.size(), 1u);
    EXPECT_EQ(r.mensagens[0].texto, texto(txt::UmDosDocumentosMarcadosFoiPago, 0));
    EXPECT_EQ(estado(), antes);

    db().exec(QStringLiteral("UPDATE TDespesa SET DtPag = NULL WHERE CodDespesa = ?"), {b});
    // b is open again, but a's value no longer matches the listed 11, and the run is still
    // refused.
    db().exec(QStringLiteral("UPDATE TDespesa SET Valor = ? WHERE CodDespesa = ?"), {test::euros("12"), a});
    antes = estado();
    r = paga(p);
    EXPECT_EQ(r.desfecho, FILE_LOCAL::Desfecho::Recusado);
    EXPECT_EQ(estado(), antes);
}

TEST_P(PaymentRunTest, RevenuesAreReceivedWithTheirOwnNumbersKindAndTexts)
{
    const std::int64_t e = documento(QStringLiteral("A1"), 21, "11", {{zonasA_[0], "11"}});
    const std::int64_t v = documento(QStringLiteral("A1"), 3, "9", {{zonasA_[1], "4,5"}, {zonasA_[2], "4,5"}}, true);
    // Expenses are not offered to a receipt run.
    PedidoPagamento p = pedido({{v, QStringLiteral("3")}, {e, QStringLiteral("11")}}, true);
    ASSERT_EQ(p.linhas.size(), 1u);
    p.linhas[0].valor.clear();
    EXPECT_EQ(paga(p).mensagens.at(0).texto, texto(txt::SeleccioneUmaReceitaParaRecebimento, 0));
    p.linhas[0].valor = QStringLiteral("9,5");
    // 9,5 is above v's 9, which draws the revenue's own over-value message.
    EXPECT_EQ(paga(p).mensagens.at(0).texto, texto(txt::ValorInvalidoOValorAReceber, 0));

    p.linhas[0].valor = QStringLiteral("3");
    const ResultadoPagamento r = paga(p);
    ASSERT_TRUE(r.pago());
    ASSERT_EQ(r.remanescentes.size(), 1u);
    const db::Row resto = linha(r.remanescentes[0]);
    // Revenues number from NReceita: the remainder of 9 - 3 = 6 takes 4 after 3, leaves NDespesa
    // at 0 and is marked E.
    EXPECT_EQ(resto.integer(u"NReceita"), 4);
    EXPECT_EQ(resto.integer(u"NDespesa"), 0);
    EXPECT_TRUE(resto.boolean(u"E"));
    EXPECT_EQ(contador(QStringLiteral("A1"), "NReceita"), 4);
    EXPECT_EQ(contador(QStringLiteral("A1"), "NDespesa"), 21);
    EXPECT_EQ(linhas(v), eurs({"1,5", "1,5"}));
    EXPECT_EQ(linhas(r.remanescentes[0]), eurs({"3", "3"}));
    const db::Row m = *db().queryOne(QStringLiteral("SELECT Valor, Descricao FROM contas.TMovimentos"));
    // A receipt posts plus the amount, linked as type "RE".
    EXPECT_EQ(m.money(u"Valor"), test::euros("3"));
    EXPECT_EQ(m.text(u"Descricao"), QStringLiteral("RE 3 - T TR-5-Limpezas Sol"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TipoDoc FROM contas.TMovimentosDocumentos")).toText(), QStringLiteral("RE"));
    // The expense was left alone.
    EXPECT_TRUE(linha(e).isNull(u"DtPag"));
}

TEST_P(PaymentRunTest, CashAndOtherFormsNameNoAccountAndPostNothingWhenTheirSwitchIsOff)
{
    const std::int64_t a = documento(QStringLiteral("A1"), 21, "11", {{zonasA_[0], "11"}});
    const std::int64_t b = documento(QStringLiteral("A1"), 22, "4", {{zonasA_[1], "4"}});
    db().exec(QStringLiteral("UPDATE TDespesa SET CodContaBancaria = ?"), {conta_});
    // The document held the BEX account, yet cash is expected to clear it, store FormPagam "D",
    // and post no movement.
    ResultadoPagamento r = paga(pedido({{a, QStringLiteral("11")}}, false, banking::forma::Numerario));
    ASSERT_TRUE(r.pago());
    EXPECT_FALSE(r.movimento);
    EXPECT_TRUE(linha(a).isNull(u"CodContaBancaria"));
    EXPECT_EQ(linha(a).text(u"FormPagam"), QStringLiteral("D"));
    // A cheque without an account keeps the account the document had.
    PedidoPagamento p = pedido({{b, QStringLiteral("4")}}, false, banking::forma::Cheque);
    // Cheque with codConta 0: the document's stored account stays, and no movement is posted.
    p.codConta = 0;
    r = paga(p);
    ASSERT_TRUE(r.pago());
    EXPECT_EQ(linha(b).integer(u"CodContaBancaria"), conta_);
    EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentos")), 0);
}

TEST_P(PaymentRunTest, TheOpenDocumentsOfTheThirdPartyByItsKey)
{
    const std::int64_t a = documento(QStringLiteral("A1"), 21, "11", {});
    const std::int64_t c = documento(QStringLiteral("B2"), 7, "8", {});
    // Not listed: outro_'s document, the revenue, and the document paid below.
    documento(QStringLiteral("A1"), 22, "5", {}, false, outro_);
    documento(QStringLiteral("A1"), 2, "5", {}, true);
    const std::int64_t pago = documento(QStringLiteral("A1"), 23, "5", {});
    db().exec(QStringLiteral("UPDATE TDespesa SET DtPag = ? WHERE CodDespesa = ?"), {QDate(2024, 3, 2), pago});
    // A name with a quote is a name like any other.
    db().exec(QStringLiteral("UPDATE TFornecedor SET Nome = ? WHERE CodFornecedor = ?"),
              {QStringLiteral("Obras d'Água Lda"), fornecedor_});

    const auto codigos = [&](const FiltroPagamento& f) {
        std::vector<std::int64_t> v;
        for (const DocumentoAberto& d : documentosAbertos(db(), f))
            v.push_back(d.codDespesa);
        return v;
    };
    FiltroPagamento f;
    f.codFornecedor = fornecedor_;
    // With no order set, a (A1, 21) is listed before c (B2, 7).
    EXPECT_EQ(codigos(f), (std::vector<std::int64_t>{a, c}));
    f.ordem = OrdemPagamento::Valor;
    // By value: c's 8 before a's 11.
    EXPECT_EQ(codigos(f), (std::vector<std::int64_t>{c, a}));
    f.codCondominio = QStringLiteral("B2");
    EXPECT_EQ(codigos(f), (std::vector<std::int64_t>{c}));
    f.codCondominio.clear();
    // B2 is made inactive, and only with excluirInactivos set is c dropped.
    db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '3' WHERE CodCondominio = 'B2'"));
    f.excluirInactivos = true;
    EXPECT_EQ(codigos(f), (std::vector<std::int64_t>{a}));

    const DocumentoAberto d = documentosAbertos(db(), f).at(0);
    // The condominium is shown as "code - name".
    EXPECT_EQ(d.condominio, QStringLiteral("A1 - Sol"));
    EXPECT_EQ(d.numero, 21);
    EXPECT_EQ(d.rubrica, QStringLiteral("Limpeza"));
    EXPECT_EQ(d.nDocumento, QStringLiteral("F-21"));
    EXPECT_EQ(d.dtVenc, QDate(2024, 4, 1));
    EXPECT_EQ(d.valor, test::euros("11"));
}

TEST_P(PaymentRunTest, ARunOfMoreDocumentsThanOneStatementTakesIsPaidWhole)
{
    // 300 documents of 3,00 over three zones, every other one paid in part:
    // the documents are read, locked and written a few hundred at a time.
    constexpr int kDocumentos = 300;
    std::map<std::int64_t, QString> valores;
    std::vector<std::int64_t> chaves;
    {
        db::Transaction tx(db());
        for (int n = 1; n <= kDocumentos; ++n) {
            const std::int64_t cod = documento(QStringLiteral("A1"), n, "3",
                                               {{zonasA_[0], "1"}, {zonasA_[1], "1"}, {zonasA_[2], "1"}});
            // Odd numbers are paid 1 of 3 (in part), even ones 3 (whole); the first key, n = 1, is
            // a part.
            valores[cod] = n % 2 ? QStringLiteral("1") : QStringLiteral("3");
            chaves.push_back(cod);
        }
        tx.commit();
    }
    const ResultadoPagamento r = paga(pedido(valores));
    ASSERT_TRUE(r.pago()) << (r.mensagens.empty() ? std::string() : r.mensagens[0].texto.toStdString());
    EXPECT_EQ(r.liquidados, chaves);
    ASSERT_EQ(r.remanescentes.size(), std::size_t(kDocumentos / 2));
    EXPECT_EQ(r.total, test::euros("600"));
    for (std::size_t i = 0; i < chaves.size(); ++i) {
        const db::Row d = linha(chaves[i]);
        const bool parte = i % 2 == 0;
        ASSERT_EQ(d.date(u"DtPag"), QDate(2024, 3, 20)) << i;
        EXPECT_EQ(d.money(u"Valor"), test::euros(parte ? "1" : "3")) << i;
        // 1 of 3 over three lines of 1: 0,33 each, with the cent on the first, 0,34.
        EXPECT_EQ(linhas(chaves[i]), parte ? eurs({"0,34", "0,33", "0,33"}) : eurs({"1", "1", "1"})) << i;
    }
    // Each remainder numbered once, in the order of the grid.
    for (std::size_t i = 0; i < r.remanescentes.size(); ++i) {
        const db::Row resto = linha(r.remanescentes[i]);
        // Remainders follow the grid's order and number from 301, so A1's counter ends at 300 +
        // 150.
        EXPECT_EQ(resto.integer(u"NDespesa"), kDocumentos + 1 + std::int64_t(i)) << i;
        EXPECT_TRUE(resto.isNull(u"DtPag")) << i;
        // What each partly paid line left: 1-0,34, 1-0,33, 1-0,33.
        EXPECT_EQ(linhas(r.remanescentes[i]), eurs({"0,66", "0,67", "0,67"})) << i;
    }
    EXPECT_EQ(contador(QStringLiteral("A1")), kDocumentos + kDocumentos / 2);
    // One link per settled document, 300 in all.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM contas.TMovimentosDocumentos")).toInt(), kDocumentos);
}

// Two workstations: one pays part of a document while the other deletes the
// processing the document belongs to (with its documents). Whichever holds
// the condominium first, the other waits and ends right: the deletion takes
// the paid part and its remainder, or the run is refused for a document
// gone. Never a deadlock, and no document left of the deleted processing.
TEST_P(PaymentRunTest, APartPaymentWhileItsProcessingIsDeletedEndsWithOneSideWaiting)
{
    enum class First { Payment, Deletion };
    // XX also needs rights on Processamento for the deleting workstation.
    test::setRights(db(), QStringLiteral("XX"), QStringLiteral("Processamento"), 1, 1, 1, 1);
    auto a = test::workstation(folder(), QStringLiteral("XX"));
    auto b = test::workstation(folder(), QStringLiteral("XX"));
    int round = 0;
    for (const First first : {First::Payment, First::Deletion}) {
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE((first == First::Payment ? "payment first, round " : "deletion first, round ") + std::to_string(i));
            // Each round adds a new processing in A1, to which its document is moved from CodProc
            // 9.
            const std::int64_t codProc = test::RowBuilder(QStringLiteral("TProcessamento"))
                                                .set(QStringLiteral("CodCondominio"), QStringLiteral("A1"))
                                                .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
                                                .set(QStringLiteral("TipoProc"), QStringLiteral("P"))
                                                .insert(db(), QStringLiteral("CodProcessamento"));
            // The numbers 110, 120 and so on climb across both loops, so each new document stays
            // above A1's counter.
            const std::int64_t doc = documento(QStringLiteral("A1"), 100 + 10 * ++round, "90,00",
                                               {{zonasA_[1], "60,00"}, {zonasA_[2], "30,00"}});
            db().exec(QStringLiteral("UPDATE TDespesa SET CodProc = ? WHERE CodDespesa = ?"), {codProc, doc});
            const PedidoPagamento p = pedido({{doc, QStringLiteral("40,00")}});
            const auto pay = [&](Session& s) { return PaymentRun::paga(s, p); };
            const auto remove = [&](Session& s) {
                // The question callback answers yes to every deletion question.
                return processing::ProcessingDeletion(s).eliminarProcessamentoPontual(
                    codProc, [](const processing::DeletionQuestion&) { return true; }, {});
            };
            ResultadoPagamento paid;
            processing::DeletionResult deleted;
            // The flag picks which side raceEitherWay starts first on workstations a and b.
            std::tie(paid, deleted) = test::raceEitherWay(first == First::Payment, a, b, pay, remove);
            EXPECT_TRUE(deleted.deleted);
            EXPECT_FALSE(deleted.failure);
            // Payment first: the part and its one remainder are made, and the deletion then
            // removes both. Deletion first: the listed document has gone, and the run is refused
            // as paid elsewhere.
            if (first == First::Payment) {
                EXPECT_EQ(paid.desfecho, FILE_LOCAL::Desfecho::Pago);
                EXPECT_EQ(paid.remanescentes.size(), 1U);
            } else {
                EXPECT_EQ(paid.desfecho, FILE_LOCAL::Desfecho::Recusado);
                ASSERT_EQ(paid.mensagens.size(), 1U);
                EXPECT_EQ(paid.mensagens[0].texto, texto(txt::UmDosDocumentosMarcadosFoiPago, 0));
            }
            // Nothing of the deleted processing remains: no documents, and no lines without their
            // document.
            EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TDespesa WHERE CodProc = ?"), {codProc}), 0);
            EXPECT_EQ(test::countOf(db(), QStringLiteral("SELECT COUNT(*) FROM TLinhasDespesa l WHERE NOT EXISTS "
                                                         "(SELECT 1 FROM TDespesa d WHERE d.CodDespesa = l.CodDespesa)")),
                      0);
        }
    }
}
