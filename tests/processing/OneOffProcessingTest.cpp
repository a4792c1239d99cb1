/*
 * Tests the one-off processing press and its helpers against a seeded condominium. Prompts stands
 * in for the user's dialogs: it answers questions from a queue and records what it is told, asked
 * and asked to print, and its two hooks let a test change the database while the press waits or
 * prints. OneOffTest seeds the condominium, its "Geral" zone and two payers, and its helpers build
 * fractions and requests (a single issue or a spread over exercise months) and run processar with
 * the one Prompts. The tests check the pure helpers (spreading the grid, reading amounts, payer
 * shares, spread dates) and what the press writes to TProcessamento, TAviso and TContador.
 */
#include "processing/OneOffFixtures.h"
#include "processing/PenaltyFixtures.h"

#include "processing/NoticeReport.h"
#include "processing/OneOffProcessing.h"

#include "core/Log.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <QFile>

#include <gtest/gtest.h>

#include <deque>

using namespace lumiro;
using namespace lumiro::processing;
using namespace lumiro::processing::oneoff;
using namespace lumiro::test::processing;

namespace {

// Answers the questions in order (Yes when none is armed) and records what
// the press tells and prints.
class Prompts : public OneOffPrompts {
public:
    // Consumed front first by ask. Once it is empty every question gets Yes, so a test arms only
    // the answers it wants to be No.
    std::deque<bool> answers;
    QStringList told;
    QStringList asked;
    // Codes passed to print, in call order. onPrint runs after the push, so printed.size() already
    // counts the current call.
    std::vector<std::int64_t> printed;
    std::function<void(std::int64_t)> onPrint;
    // What another workstation does while a question waits.
    std::function<void()> whileAsked;

    void tell(const QString& text, MessageKind) override { told << text; }
    // The default answer passed by the press is ignored. Only the queue decides.
    bool ask(const QString& text, bool) override
    {
        asked << text;
        // The hook runs after the question is recorded and before it is answered. This is where a
        // test simulates another workstation acting between the confirmation and the writes.
        if (whileAsked)
            whileAsked();
        if (answers.empty())
            return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void print(std::int64_t cod) override
    {
        printed.push_back(cod);
        if (onPrint)
            onPrint(cod);
    }
};

// The code goes through fractionCode so it matches the right-justified stored codes. valor is kept
// as typed text, and the row is marked unless told otherwise.
GridRow row(const QString& codigo, const QString& valor, bool marcado = true)
{
    GridRow r;
    r.codFraccao = fractionCode(codigo);
    r.valor = valor;
    r.marcado = marcado;
    return r;
}

class OneOffTest : public test::EngineTest {
protected:
    // ConfIns and SeqDtAviso start off. Tests that turn on ConfIns see the Confirma question, and
    // tests that turn on SeqDtAviso see issue dates checked against the newest notice.
    void seed() override
    {
        SetupRow::write(db(), {{QStringLiteral("ConfIns"), false}, {QStringLiteral("SeqDtAviso"), false}});
        zona_ = oneOffCondominium(db());
        ana_ = addPayer(db(), QStringLiteral("Ana"));
        rui_ = addPayer(db(), QStringLiteral("Rui"));
    }
    // A nullopt permilagem stores a Null weight. percExtr defaults to 100, so unless a test says
    // otherwise the owner pays all of an extraordinary charge.
    void fraction(const QString& codigo, std::optional<Money> permilagem, std::optional<std::int64_t> owner,
                  std::optional<std::int64_t> tenant = std::nullopt, std::optional<Money> percExtr = Money::fromUnits(100))
    {
        FractionSpec f = oneOffFraction();
        f.codigo = fractionCode(codigo);
        f.nome = QStringLiteral("Fracção ") + codigo;
        f.zona = zona_;
        f.permilagem = permilagem;
        f.proprietario = owner;
        f.inquilino = tenant;
        f.percExtrProp = percExtr;
        addFraction(db(), kOneOffCond, f);
    }
    // The due date is ten days after issue: 2024-03-15 gives 2024-03-25, as
    // SingleIssueBillsOwnerThenTenant asserts.
    OneOffRequest unico(const QString& total, std::vector<GridRow> rows, const QDate& emissao = QDate(2024, 3, 15))
    {
        OneOffRequest r;
        r.codCondominio = kOneOffCond;
        r.emissao = Emissao::Unico;
        r.dataEmissao = emissao;
        r.dataVencimento = emissao.addDays(10);
        r.tipo = TipoProcessamento::Extraordinario;
        r.valor = total;
        r.descricao = QStringLiteral("Obras d'água");
        r.linhas = std::move(rows);
        return r;
    }
    // The single dates are cleared. Each marked month is issued on day `dia` and falls due 8 days
    // later, so day 10 gives day 18. The `marked` entries index the exercise's month grid, where
    // index 0 is the exercise's first month.
    OneOffRequest repartido(Geracao g, const QString& total, std::vector<GridRow> rows, std::initializer_list<int> marked,
                            int dia = 10)
    {
        OneOffRequest r = unico(total, std::move(rows));
        r.emissao = Emissao::Repartido;
        r.geracao = g;
        r.dataEmissao = r.dataVencimento = QDate();
        r.diaEmissao = dia;
        r.diasVencimento = 8;
        // Without a budget for 2024 the grid stays default-constructed, and the marks still go
        // into it (IssueDatesInsideTheExerciseBudget relies on this).
        if (auto grid = exerciseMonths(db(), kOneOffCond, 2024))
            r.meses = *grid;
        for (int row : marked)
            r.meses.marcados[std::size_t(row)] = true;
        return r;
    }
    // Every press shares prompts_, so answers, told and asked carry over between presses in one
    // test unless a test clears them.
    OneOffResult press(const OneOffRequest& r) { return processar(session(), r, prompts_); }
    std::int64_t count(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }
    // The notices in number order: fraction (trimmed), payer and amount.
    std::vector<std::tuple<QString, std::int64_t, Money>> notices()
    {
        std::vector<std::tuple<QString, std::int64_t, Money>> out;
        // CodFraccao is trimmed because codes are stored right-justified.
        for (const db::Row& r : db().query(QStringLiteral("SELECT CodFraccao, CodPagador, Valor FROM TAviso ORDER BY NAviso")))
            out.emplace_back(r.text(u"CodFraccao").trimmed(), r.integer(u"CodPagador"), r.money(u"Valor"));
        return out;
    }

    // These are set by seed: the zone returned by oneOffCondominium and the two payers' codes.
    std::int64_t zona_ = 0;
    std::int64_t ana_ = 0;
    std::int64_t rui_ = 0;
    Prompts prompts_;
};
LUMIRO_BOTH_ENGINES(OneOffTest);

} // namespace

TEST_P(OneOffTest, SpreadsTheTotalByWeightsOrInEqualShares)
{
    // The weights 500, 300 and 200 add up to 1000. D has a Null weight.
    fraction(QStringLiteral("A"), eur("500"), ana_);
    fraction(QStringLiteral("B"), eur("300"), ana_);
    fraction(QStringLiteral("C"), eur("200"), ana_);
    fraction(QStringLiteral("D"), std::nullopt, ana_);
    auto values = [](const std::vector<GridRow>& rows) {
        QStringList out;
        for (const GridRow& r : rows)
            out << r.valor;
        return out;
    };
    std::vector<GridRow> rows = fractionRows(db(), kOneOffCond, std::nullopt, Base::Proporcional);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].peso, QStringLiteral("500"));
    EXPECT_EQ(rows[3].peso, QString());
    // The 999 is split as 999×500/1000 = 499,5, then 299,7 and 199,8. The row with a Null weight
    // gets "0".
    repartirValores(db(), kOneOffCond, Base::Proporcional, QStringLiteral("999"), rows);
    EXPECT_EQ(values(rows), (QStringList{"499,5", "299,7", "199,8", "0"}));

    // Three equal shares of 100 do not add up to it.
    rows = fractionRows(db(), kOneOffCond, std::nullopt, Base::Equitativa);
    // The unmarked row keeps its typed 7 and takes no share. 100 ÷ 3 gives 33,33 to each marked
    // row, which sum to 99,99.
    rows[3].marcado = false;
    rows[3].valor = QStringLiteral("7");
    repartirValores(db(), kOneOffCond, Base::Equitativa, QStringLiteral("100"), rows);
    EXPECT_EQ(values(rows), (QStringList{"33,33", "33,33", "33,33", "7"}));

    // The weights are read afresh; an auxiliary key of nothing but zeros
    // gives "0,00" to every marked row.
    db().exec(QStringLiteral("UPDATE TFraccao SET Permilagem = 100"));
    rows = fractionRows(db(), kOneOffCond, std::nullopt, Base::Proporcional);
    db().exec(QStringLiteral("UPDATE TFraccao SET Permilagem = 250"));
    // A negative total is split the same way: -50 over four equal weights gives -12,5 each.
    repartirValores(db(), kOneOffCond, Base::Proporcional, QStringLiteral("-50"), rows);
    EXPECT_EQ(values(rows), (QStringList{"-12,5", "-12,5", "-12,5", "-12,5"}));
    // oneOffFraction gives every fraction an auxiliary weight of Money(), so this key holds only
    // zeros.
    rows = fractionRows(db(), kOneOffCond, std::nullopt, Base::PermAux1);
    repartirValores(db(), kOneOffCond, Base::PermAux1, QStringLiteral("100"), rows);
    EXPECT_EQ(values(rows), (QStringList{"0,00", "0,00", "0,00", "0,00"}));
    // Shares are rounded once, half to even: 1 × 0,125.
    std::vector<GridRow> eighth = fractionRows(db(), kOneOffCond, std::nullopt, Base::Equitativa);
    // With a single row, the 0,125 total is the share that gets rounded.
    eighth.resize(1);
    repartirValores(db(), kOneOffCond, Base::Equitativa, QStringLiteral("0,125"), eighth);
    EXPECT_EQ(eighth[0].valor, QStringLiteral("0,12"));
}

TEST_P(OneOffTest, ReadsTypedAmountsAndSortsTheGrid)
{
    // Both a dot and a comma are accepted as the decimal separator, and so is a leading minus.
    EXPECT_EQ(readAmount(QStringLiteral("1234.5")), eur("1234,5"));
    EXPECT_EQ(readAmount(QStringLiteral("-3,25")), eur("-3,25"));
    // The refused inputs are a thousands separator with a decimal, repeated separators, letters, a
    // doubled minus, empty text and a trailing minus.
    for (const char* refused : {"1.234,5", "1,2,3", "12a", "--1", "", "1-"})
        EXPECT_FALSE(readAmount(QString::fromUtf8(refused))) << refused;

    std::vector<GridRow> rows{row("B", "10"), row("A", "9"), row("C", "")};
    // An empty valor counts as a number here, so the grid passes while every other value parses.
    EXPECT_EQ(gridNumberRefusal(rows), 0);
    // With column 4 the rows are ordered by value as numbers, with the empty value first.
    sortRows(rows, 4);
    EXPECT_EQ(rows[0].codFraccao.trimmed(), QStringLiteral("C"));
    EXPECT_EQ(rows[1].codFraccao.trimmed(), QStringLiteral("A")); // 9 before 10: as numbers
    rows[2].valor = QStringLiteral("1,2,3");
    // A single unreadable value makes the grid refuse and return the text id of the message.
    EXPECT_EQ(gridNumberRefusal(rows), txt::PorFavorInsiraApenasNumerosNos);
}

TEST_P(OneOffTest, OwnerAndTenantShares)
{
    // percFrProp is left unset (Null), which the FundoReserva case exercises.
    FractionPayers f;
    f.proprietario = 1;
    f.inquilino = 2;
    f.percOrcProp = Money::fromUnits(100);
    f.percSegProp = Money::fromUnits(70);
    f.percExtrProp = Money::fromUnits(0);
    auto shares = [&f](TipoProcessamento t, bool spread) {
        QStringList out;
        for (const PayerShare& s : payerShares(f, t, spread))
            out << QStringLiteral("%1:%2").arg(s.codPagador.value_or(0)).arg(s.percentage.asTyped());
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(shares(TipoProcessamento::Orcamento, false), QStringLiteral("1:100"));
    // The owner takes the kind's percentage and the tenant takes the remainder, 100 − 70 = 30.
    EXPECT_EQ(shares(TipoProcessamento::Seguro, false), QStringLiteral("1:70 2:30"));
    // An owner's percentage of 0 leaves the whole charge to the tenant.
    EXPECT_EQ(shares(TipoProcessamento::Extraordinario, false), QStringLiteral("2:100"));
    EXPECT_EQ(shares(TipoProcessamento::FundoReserva, false), QStringLiteral("2:100")); // Null: the tenant
    // Spread over months the extraordinary percentage counts, whatever the kind.
    EXPECT_EQ(shares(TipoProcessamento::Orcamento, true), QStringLiteral("2:100"));
    f.inquilino.reset();
    // Without a tenant the remainder share is still listed, with no payer (printed as 0).
    EXPECT_EQ(shares(TipoProcessamento::Seguro, false), QStringLiteral("1:70 0:30"));

    // 100,25 × 50% is 50,125. With no third argument it comes out as 50,12. With 1 it comes out as
    // 50,13, and with 3 the share 50 is divided by three, 16,666…, giving 16,67.
    EXPECT_EQ(noticeAmount(eur("100,25"), eur("50"), std::nullopt), eur("50,12"));
    EXPECT_EQ(noticeAmount(eur("100,25"), eur("50"), 1), eur("50,13"));
    EXPECT_EQ(noticeAmount(eur("50"), eur("100"), 3), eur("16,67"));
}

TEST_P(OneOffTest, SingleIssueBillsOwnerThenTenant)
{
    // A's extraordinary charge is split 50% to the owner ana_ and 50% to the tenant rui_.
    fraction(QStringLiteral("A"), eur("100"), ana_, rui_, eur("50"));
    SetupRow::write(db(), {{QStringLiteral("ConfIns"), true}});
    // With ConfIns on, the only question is Confirma. Answering No cancels before anything is
    // written.
    prompts_.answers = {false};
    OneOffResult r = press(unico(QStringLiteral("100,25"), {row("A", "100,25")}));
    EXPECT_EQ(r.outcome, OneOffOutcome::Cancelled);
    EXPECT_EQ(prompts_.asked, QStringList{texto(txt::Confirma)});
    EXPECT_EQ(count(QStringLiteral("TProcessamento")), 0);

    // The queue is now empty, so the confirmation gets Yes.
    r = press(unico(QStringLiteral("100,25"), {row("A", "100,25")}));
    ASSERT_EQ(r.outcome, OneOffOutcome::Written);
    EXPECT_EQ(prompts_.told.last(), texto(txt::ProcessamentoPontualProcessadoComSucesso));
    // Each half of 100,25 is 50,12, yet the processing below still stores the typed 100,25.
    EXPECT_EQ(notices(), (std::vector<std::tuple<QString, std::int64_t, Money>>{{"A", ana_, eur("50,12")},
                                                                                  {"A", rui_, eur("50,12")}}));
    const auto p = db().queryOne(QStringLiteral("SELECT * FROM TProcessamento"));
    EXPECT_EQ(p->money(u"Valor"), eur("100,25"));
    EXPECT_EQ(p->text(u"TipoProc"), QStringLiteral("E"));
    EXPECT_EQ(p->text(u"Descricao"), QStringLiteral("Obras d'água"));
    EXPECT_EQ(p->text(u"Exercicio"), QStringLiteral("2024"));
    EXPECT_EQ(p->date(u"Data"), QDate(2024, 3, 15));
    EXPECT_EQ(p->date(u"DataVenc"), QDate(2024, 3, 25));
    // A single issue has no month or year.
    EXPECT_TRUE(p->isNull(u"Mes"));
    EXPECT_TRUE(p->isNull(u"Ano"));
    const auto n = db().queryOne(QStringLiteral("SELECT * FROM TAviso ORDER BY NAviso"));
    EXPECT_EQ(n->integer(u"NAviso"), 1);
    EXPECT_EQ(n->integer(u"CodZona"), zona_);
    EXPECT_EQ(n->money(u"Debito"), eur("50,12"));
    EXPECT_EQ(n->date(u"DtVencimento"), QDate(2024, 3, 25));
    EXPECT_TRUE(n->isNull(u"Mes"));
    // Notices are numbered from the counter. The two notices take 1 and 2, and the counter is left
    // at 2.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NAviso FROM TContador")).toInt(), 2);
}

// While the confirmation waited, another workstation gave a fraction to
// another owner and deleted its owner of before: the press bills the
// fractions' payers as they are under its holds, never the payer gone.
// A fraction whose share lost its payer meanwhile, billed to nobody without
// the user's word, refuses the press.
TEST_P(OneOffTest, ThePayersAreReadAgainUnderTheHolds)
{
    fraction(QStringLiteral("A"), eur("100"), ana_);
    fraction(QStringLiteral("B"), eur("100"), rui_);
    SetupRow::write(db(), {{QStringLiteral("ConfIns"), true}});
    // This runs during the Confirma question. B moves to ana_, and rui_, B's owner before the
    // move, is deleted.
    prompts_.whileAsked = [this] {
        db().exec(QStringLiteral("UPDATE TFraccao SET CodProprietario = ? WHERE CodFraccao = ?"), {ana_, fractionCode(QStringLiteral("B"))});
        db().exec(QStringLiteral("DELETE FROM TPagador WHERE CodPagador = ?"), {rui_});
    };
    ASSERT_EQ(press(unico(QStringLiteral("100"), {row("A", "60"), row("B", "40")})).outcome, OneOffOutcome::Written);
    EXPECT_EQ(notices(), (std::vector<std::tuple<QString, std::int64_t, Money>>{{"A", ana_, eur("60")},
                                                                                  {"B", ana_, eur("40")}}));

    // This time B loses its owner during the question. Its 40 would have no payer, so the press
    // stops and only the first press's processing remains.
    prompts_.whileAsked = [this] {
        db().exec(QStringLiteral("UPDATE TFraccao SET CodProprietario = NULL WHERE CodFraccao = ?"), {fractionCode(QStringLiteral("B"))});
    };
    const OneOffResult r = press(unico(QStringLiteral("100"), {row("A", "60"), row("B", "40")}));
    EXPECT_EQ(r.outcome, OneOffOutcome::Stopped);
    EXPECT_EQ(prompts_.told.last(), texto(txt::ProcessamentoNaoLancado));
    EXPECT_EQ(count(QStringLiteral("TProcessamento")), 1);
}

// A condominium that stopped being active after the window accepted it is
// refused by the press; nothing is written.
TEST_P(OneOffTest, APressForACondominiumThatIsNotActiveWritesNothing)
{
    fraction(QStringLiteral("A"), eur("100"), ana_);
    // Estado is changed after the fixture made the condominium active, so the press finds it no
    // longer active.
    db().exec(QStringLiteral("UPDATE TCondominio SET Estado = '3' WHERE CodCondominio = ?"), {kOneOffCond});
    const OneOffResult r = press(unico(QStringLiteral("10"), {row("A", "10")}));
    EXPECT_EQ(r.outcome, OneOffOutcome::Stopped);
    EXPECT_EQ(prompts_.told, QStringList{texto(txt::EsteCondominioNaoEstaActivo)});
    EXPECT_EQ(count(QStringLiteral("TProcessamento")), 0);
    EXPECT_EQ(count(QStringLiteral("TAviso")), 0);
}

TEST_P(OneOffTest, GridSumQuestionTakesTheSumOrWritesNothing)
{
    for (const char* f : {"A", "B", "C"})
        fraction(QString::fromLatin1(f), eur("1"), ana_);
    // Three equal weights split 100 into 33,33 each, and the grid sums to 99,99.
    std::vector<GridRow> rows = fractionRows(db(), kOneOffCond, std::nullopt, Base::Equitativa);
    repartirValores(db(), kOneOffCond, Base::Equitativa, QStringLiteral("100"), rows);

    // No to updating the processing value stops the press. The window is kept, and nothing is
    // written.
    prompts_.answers = {false};
    OneOffResult r = press(unico(QStringLiteral("100"), rows));
    EXPECT_EQ(r.outcome, OneOffOutcome::Stopped);
    EXPECT_FALSE(r.clearsWindow());
    ASSERT_EQ(prompts_.asked.size(), 1);
    EXPECT_TRUE(prompts_.asked[0].startsWith(QStringLiteral("A repartição de valores (99,99) não coincide")));
    EXPECT_TRUE(prompts_.asked[0].endsWith(texto(txt::QuerActualizarOValorDoProcessamento)));
    EXPECT_EQ(prompts_.told, QStringList{texto(txt::ProcessamentoNaoLancado)});
    EXPECT_EQ(count(QStringLiteral("TProcessamento")), 0);
    EXPECT_EQ(count(QStringLiteral("TAviso")), 0);

    // The default Yes writes the grid's sum as the processing value and reports it in novoValor
    // for the window.
    r = press(unico(QStringLiteral("100"), rows));
    EXPECT_EQ(r.outcome, OneOffOutcome::Written);
    EXPECT_EQ(r.novoValor, QStringLiteral("99,99"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM TProcessamento")).toMoney(), eur("99,99"));
    EXPECT_EQ(count(QStringLiteral("TAviso")), 3);
}

TEST_P(OneOffTest, SpreadOverSeveralProcessings)
{
    fraction(QStringLiteral("A"), eur("1"), ana_);
    fraction(QStringLiteral("B"), eur("1"), rui_);
    prompts_.answers = {};
    const OneOffResult r =
        press(repartido(Geracao::Varios, QStringLiteral("100"), {row("A", "50"), row("B", "50")}, {0, 1, 2}));
    ASSERT_EQ(r.outcome, OneOffOutcome::Written);
    EXPECT_EQ(r.processamentos.size(), 3u);
    const auto processings = db().query(QStringLiteral("SELECT Valor, Data, DataVenc FROM TProcessamento "
                                                       "ORDER BY CodProcessamento"));
    ASSERT_EQ(processings.size(), 3u);
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(processings[std::size_t(m)].money(u"Valor"), eur("33,33"));
        EXPECT_EQ(processings[std::size_t(m)].date(u"Data"), QDate(2024, m + 1, 10));
        EXPECT_EQ(processings[std::size_t(m)].date(u"DataVenc"), QDate(2024, m + 1, 18));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TAviso WHERE CodFraccao = ? AND Valor = ?"),
                          {fractionCode(QStringLiteral("A")), eur("16,67")})
                  .toInt(),
              3);
    EXPECT_EQ(count(QStringLiteral("TAviso")), 6);
}

// Each spread processing bills the total ÷ months and each month's notice its
// share ÷ months, both formatted to cents: an exact half goes away from zero.
TEST_P(OneOffTest, SpreadProcessingsRoundAHalfCentUp)
{
    fraction(QStringLiteral("A"), eur("1"), ana_);
    // Both the processing value and the notice value are 0,25 ÷ 2 = 0,125, which comes out as
    // 0,13.
    const OneOffResult r = press(repartido(Geracao::Varios, QStringLiteral("0,25"), {row("A", "0,25")}, {0, 1}));
    ASSERT_EQ(r.outcome, OneOffOutcome::Written);
    for (const db::Row& p : db().query(QStringLiteral("SELECT Valor FROM TProcessamento")))
        EXPECT_EQ(p.money(u"Valor"), eur("0,13"));
    for (const db::Row& n : db().query(QStringLiteral("SELECT Valor FROM TAviso")))
        EXPECT_EQ(n.money(u"Valor"), eur("0,13"));
    EXPECT_EQ(count(QStringLiteral("TAviso")), 2);
}

TEST_P(OneOffTest, SpreadInOneProcessing)
{
    fraction(QStringLiteral("A"), eur("1"), ana_);
    fraction(QStringLiteral("B"), eur("1"), rui_);
    OneOffRequest req =
        repartido(Geracao::UmProcessamento, QStringLiteral("1000"), {row("A", "600"), row("B", "400")}, {1, 3, 5, 7});
    req.tipo = TipoProcessamento::Orcamento; // spread: PercExtr_Prop, not PercOrc_Prop
    // Every fraction gets the tenant rui_ and a PercOrc_Prop of zero. Because the spread reads
    // PercExtr_Prop (100), the owners are still billed, so A's notice goes to ana_.
    db().exec(QStringLiteral("UPDATE TFraccao SET PercOrc_Prop = ?, PercExtr_Prop = ?, CodInquilino = ?"),
              {Money(), eur("100"), rui_});
    ASSERT_EQ(press(req).outcome, OneOffOutcome::Written);
    const auto p = db().queryOne(QStringLiteral("SELECT Valor, Data, DataVenc FROM TProcessamento"));
    EXPECT_EQ(count(QStringLiteral("TProcessamento")), 1);
    EXPECT_EQ(p->money(u"Valor"), eur("1000"));
    EXPECT_EQ(p->date(u"Data"), QDate(2024, 2, 10));
    const auto a = notices();
    ASSERT_EQ(a.size(), 8u);
    // Month after month, the rows in grid order.
    EXPECT_EQ(a[0], std::make_tuple(QStringLiteral("A"), ana_, eur("150")));
    EXPECT_EQ(a[1], std::make_tuple(QStringLiteral("B"), rui_, eur("100")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MAX(DtEmissao) FROM TAviso")).toDate(), QDate(2024, 8, 10));
}

TEST_P(OneOffTest, SpreadDates)
{
    MonthGrid grid;
    // The default grid is indexed from January here, so marks 1, 3 and 5 give February, April and
    // June, returned in month order whatever order they were set in.
    grid.marcados[3] = grid.marcados[5] = grid.marcados[1] = true;
    // Day 31 is clamped to each month's last day: February 29 in 2024, April 30 and June 30.
    // Falling due 5 days later turns June 30 into July 5.
    const auto months = spreadMonths(grid, 2024, 31, 5);
    ASSERT_EQ(months.size(), 3u);
    EXPECT_EQ(months[0].emissao, QDate(2024, 2, 29));
    EXPECT_EQ(months[1].emissao, QDate(2024, 4, 30));
    EXPECT_EQ(months[2].emissao, QDate(2024, 6, 30));
    EXPECT_EQ(months[2].vencimento, QDate(2024, 7, 5));

    // An exercise from July: September of the start year, January of the next.
    db().exec(QStringLiteral("UPDATE TOrcamento SET DtInicio = ?, DtFim = ? WHERE CodCondominio = ?"),
              {QDate(2024, 7, 1), QDate(2025, 6, 30), kOneOffCond});
    // Once the budget starts in July, index 0 is month 7 and index 6 wraps to month 1 of the next
    // year.
    const auto july = exerciseMonths(db(), kOneOffCond, 2024);
    ASSERT_TRUE(july);
    EXPECT_EQ(july->meses[0], 7);
    EXPECT_EQ(july->meses[6], 1);
    fraction(QStringLiteral("A"), eur("1"), ana_);
    // Marks 2 and 6 issue on day 15 of September 2024 and January 2025.
    OneOffRequest req = repartido(Geracao::Varios, QStringLiteral("10"), {row("A", "10")}, {2, 6}, 15);
    ASSERT_EQ(press(req).outcome, OneOffOutcome::Written);
    const auto dates = db().query(QStringLiteral("SELECT DtEmissao FROM TAviso ORDER BY NAviso"));
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_EQ(dates[0].date(u"DtEmissao"), QDate(2024, 9, 15));
    EXPECT_EQ(dates[1].date(u"DtEmissao"), QDate(2025, 1, 15));
    // No budget exists for 2023, so there is no month grid.
    EXPECT_FALSE(exerciseMonths(db(), kOneOffCond, 2023));
}

TEST_P(OneOffTest, NoticeDatesFollowTheNewestNotice)
{
    fraction(QStringLiteral("A"), eur("1"), ana_);
    // With SeqDtAviso on, no issue date may be earlier than the newest notice's, 2024-03-15. The
    // counter is set to 1 to match that stored notice.
    SetupRow::write(db(), {{QStringLiteral("SeqDtAviso"), true}});
    OwedNotice newest;
    newest.codPagador = ana_;
    newest.emissao = QDate(2024, 3, 15);
    newest.debito = eur("1");
    newest.nAviso = 1;
    addNotice(db(), kOneOffCond, newest);
    db().exec(QStringLiteral("UPDATE TContador SET NAviso = 1"));

    // One day earlier is refused.
    EXPECT_EQ(press(unico(QStringLiteral("5"), {row("A", "5")}, QDate(2024, 3, 14))).outcome, OneOffOutcome::Stopped);
    EXPECT_EQ(prompts_.told, QStringList{texto(txt::DataDoProcessamentoInvalidaInferiorA)});
    // A spread month before it is refused too.
    EXPECT_EQ(press(repartido(Geracao::Varios, QStringLiteral("5"), {row("A", "5")}, {1, 3}, 14)).outcome,
              OneOffOutcome::Stopped);
    EXPECT_EQ(count(QStringLiteral("TProcessamento")), 0);
    // The same day as the newest notice is accepted, and the new notice takes number 2.
    EXPECT_EQ(press(unico(QStringLiteral("5"), {row("A", "5")}, QDate(2024, 3, 15))).outcome, OneOffOutcome::Written);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MAX(NAviso) FROM TAviso")).toInt(), 2);
}

TEST_P(OneOffTest, IssueDatesInsideTheExerciseBudget)
{
    fraction(QStringLiteral("A"), eur("1"), ana_);
    // The seeded budget covers 2024, so a 2025 date is refused. The message gives the range, and
    // the window is told to select the issue date.
    OneOffResult r = press(unico(QStringLiteral("5"), {row("A", "5")}, QDate(2025, 1, 2)));
    EXPECT_EQ(r.outcome, OneOffOutcome::Stopped);
    EXPECT_EQ(r.focus, OneOffFocus::DataEmissaoSelected);
    EXPECT_EQ(prompts_.told, QStringList{texto(txt::OProcessamentoNaoPodeSerCriado)
                                         + QStringLiteral("\nDeverá ser entre 01-01-2024 e 31-12-2024")});

    // Without a budget the refusal says so, before any order of dates is
    // tested (a newest notice would otherwise refuse the spread months).
    SetupRow::write(db(), {{QStringLiteral("SeqDtAviso"), true}});
    OwedNotice newest;
    newest.codPagador = ana_;
    newest.emissao = QDate(2024, 3, 15);
    addNotice(db(), kOneOffCond, newest);
    db().exec(QStringLiteral("DELETE FROM TOrcamento"));
    prompts_.told.clear();
    // Mark 11 is December. With the budget gone, the missing budget is the only refusal, even
    // though the newest notice would also refuse.
    EXPECT_EQ(press(repartido(Geracao::Varios, QStringLiteral("5"), {row("A", "5")}, {11})).outcome, OneOffOutcome::Stopped);
    EXPECT_EQ(prompts_.told, QStringList{texto(txt::OrcamentoInexistenteParaEsteExercicio)});
}

TEST_P(OneOffTest, SharesWithoutPayerAreListedBeforeWriting)
{
    // A's owner pays 60% and A has no tenant, so 40% of A's 100 has no payer. B is owned outright.
    fraction(QStringLiteral("A"), eur("1"), ana_, std::nullopt, eur("60"));
    fraction(QStringLiteral("B"), eur("1"), ana_);
    OneOffRequest req = unico(QStringLiteral("150"), {row("A", "100"), row("B", "50")});
    req.linhas[0].nome = QStringLiteral("Loja");
    prompts_.answers = {false};
    EXPECT_EQ(press(req).outcome, OneOffOutcome::Stopped);
    ASSERT_EQ(prompts_.asked.size(), 1);
    // The question names each fraction with a payerless share by its code and the grid row's name,
    // and says whose share it is.
    EXPECT_TRUE(prompts_.asked[0].contains(QStringLiteral("\n   A - Loja (Inquilino)")));
    EXPECT_FALSE(prompts_.asked[0].contains(QStringLiteral("B - ")));
    EXPECT_EQ(count(QStringLiteral("TProcessamento")), 0);

    // The queue is now empty, so Yes goes on. A bills only 60 and B bills 50.
    ASSERT_EQ(press(req).outcome, OneOffOutcome::Written);
    EXPECT_EQ(notices(), (std::vector<std::tuple<QString, std::int64_t, Money>>{{"A", ana_, eur("60")},
                                                                                  {"B", ana_, eur("50")}}));
    // Going on, the processing is worth what its notices bill, not the total.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM TProcessamento")).toMoney(), eur("110"));

    // The same in each spread mode: each processing the sum of its notices.
    for (const Geracao g : {Geracao::UmProcessamento, Geracao::Varios}) {
        db().exec(QStringLiteral("DELETE FROM TAviso"));
        db().exec(QStringLiteral("DELETE FROM TProcessamento"));
        prompts_.answers = {true};
        ASSERT_EQ(press(repartido(g, QStringLiteral("150"), {row("A", "100"), row("B", "50")}, {0, 1})).outcome,
                  OneOffOutcome::Written);
        QStringList values;
        for (const db::Row& r : db().query(QStringLiteral("SELECT Valor FROM TProcessamento ORDER BY CodProcessamento")))
            values << r.money(u"Valor").asTyped();
        // Varios writes two processings of 110 ÷ 2 = 55 each, and UmProcessamento writes one of
        // 110.
        EXPECT_EQ(values, (g == Geracao::Varios ? QStringList{"55", "55"} : QStringList{"110"}));
    }
}

// Each writer's entry in the workstation log opens with its banner and the
// condominium's line.
TEST_P(OneOffTest, TheLogEntryNamesTheCondominium)
{
    // Turning on writeLogs makes each press write an entry to the workstation log.
    SetupRow::write(db(), {{QStringLiteral("writeLogs"), true}});
    fraction(QStringLiteral("A"), eur("1"), ana_);
    const WorkstationLog log(session());
    const struct {
        const char* operation;
        OneOffRequest request;
    } writers[] = {
        {"Processamento Pontual Único", unico(QStringLiteral("30"), {row("A", "30")})},
        {"Processamento Pontual em Lote UmProcessamento",
         repartido(Geracao::UmProcessamento, QStringLiteral("30"), {row("A", "30")}, {0, 1})},
        {"Processamento Pontual em Lote", repartido(Geracao::Varios, QStringLiteral("30"), {row("A", "30")}, {0, 1})},
    };
    for (const auto& w : writers) {
        // The file is removed before each press so it holds only that press's entry. Lines are
        // split on CRLF, and index 1 is the banner and index 4 the condominium.
        QFile::remove(log.filePath());
        ASSERT_EQ(press(w.request).outcome, OneOffOutcome::Written) << w.operation;
        QFile f(log.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << w.operation;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        ASSERT_GE(lines.size(), 5) << w.operation;
        EXPECT_EQ(lines[1], QString::fromUtf8(w.operation));
        EXPECT_EQ(lines[4], QStringLiteral("Condominio: ") + kOneOffCond) << w.operation;
    }
}

TEST_P(OneOffTest, FailedMonthRollsBackAloneAndNamesTheMonthsStored)
{
    fraction(QStringLiteral("A"), eur("1"), ana_);
    OneOffRequest req = repartido(Geracao::Varios, QStringLiteral("30"), {row("A", "30")}, {0, 1, 2});
    req.imprimir = true;
    // After the second month another program moves the counter.
    prompts_.onPrint = [this](std::int64_t) {
        if (prompts_.printed.size() == 2)
            db().exec(QStringLiteral("UPDATE TContador SET NAviso = 99"));
    };
    const OneOffResult r = press(req);
    EXPECT_EQ(r.outcome, OneOffOutcome::Failed);
    ASSERT_TRUE(r.failure);
    EXPECT_THROW(std::rethrow_exception(r.failure), NumberingError);
    // The failure is returned, not thrown. The window is cleared because two months are already
    // stored, each in its own commit.
    EXPECT_TRUE(r.clearsWindow());
    EXPECT_EQ(r.processamentos.size(), 2u);
    EXPECT_EQ(count(QStringLiteral("TProcessamento")), 2);
    EXPECT_EQ(count(QStringLiteral("TAviso")), 2);
    EXPECT_EQ(r.mesesGravados, texto(txt::ForamGravadosOsProcessamentosDosMeses)
                                   + QStringLiteral("\n   Janeiro 2024\n   Fevereiro 2024"));

    // A condominium without its counter row stores nothing.
    db().exec(QStringLiteral("DELETE FROM TContador"));
    prompts_.onPrint = {};
    const OneOffResult none = press(req);
    EXPECT_EQ(none.outcome, OneOffOutcome::Failed);
    EXPECT_EQ(none.mesesGravados, texto(txt::NenhumMesFoiGravado));
    EXPECT_EQ(count(QStringLiteral("TProcessamento")), 2);
}

TEST_P(OneOffTest, LoadsAndChangesAStoredProcessing)
{
    // A's 100 goes 60% to ana_ and 40% to the tenant rui_, and B's 100 goes to rui_, giving three
    // notices.
    fraction(QStringLiteral("A"), eur("250"), ana_, rui_, eur("60"));
    fraction(QStringLiteral("B"), eur("750"), rui_);
    ASSERT_EQ(press(unico(QStringLiteral("200"), {row("B", "100"), row("A", "100")})).outcome, OneOffOutcome::Written);
    const std::int64_t cod = db().scalar(QStringLiteral("SELECT CodProcessamento FROM TProcessamento")).toInt();

    // The loaded processing lists one line per notice, ordered by fraction although B was typed
    // first. B's line carries its weight, 750.
    const auto s = carregarProcessamento(db(), cod);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->condominio, QStringLiteral("C001 - Edifício Sol"));
    EXPECT_EQ(s->valor, QStringLiteral("200"));
    EXPECT_EQ(s->tipo, TipoProcessamento::Extraordinario);
    EXPECT_EQ(s->zona, QStringLiteral("Geral"));
    ASSERT_EQ(s->linhas.size(), 3u);
    EXPECT_EQ(s->linhas[0].codFraccao.trimmed(), QStringLiteral("A"));
    EXPECT_EQ(s->linhas[0].valor, QStringLiteral("60"));
    EXPECT_EQ(s->linhas[1].valor, QStringLiteral("40"));
    EXPECT_EQ(s->linhas[2].peso, QStringLiteral("750"));

    // A description of only spaces is stored empty, and PluriAnual is set, while the value is left
    // as it was. An unknown code gives missing with RegistoInexistente.
    EXPECT_TRUE(gravarAlteracao(session(), cod, QStringLiteral("  "), true).isDone());
    const auto p = db().queryOne(QStringLiteral("SELECT Descricao, PluriAnual, Valor FROM TProcessamento"));
    EXPECT_EQ(p->text(u"Descricao"), QString());
    EXPECT_TRUE(p->boolean(u"PluriAnual"));
    EXPECT_EQ(p->money(u"Valor"), eur("200"));
    EXPECT_EQ(gravarAlteracao(session(), cod + 1, QStringLiteral("x"), false), records::Result::missing(txt::RegistoInexistente));
    EXPECT_FALSE(carregarProcessamento(db(), cod + 1));

    // Its notices print as one document each, or one per payer.
    EXPECT_EQ(noticeDocumentsOfProcessing(db(), cod, false).size(), 3u);
    const auto grouped = noticeDocumentsOfProcessing(db(), cod, true);
    ASSERT_EQ(grouped.size(), 2u);
    // Rui (B's owner and A's tenant) first, by his first notice; then Ana.
    EXPECT_EQ(grouped[0].codAvisos.size(), 2u);
    EXPECT_EQ(grouped[1].codAvisos.size(), 1u);
}
