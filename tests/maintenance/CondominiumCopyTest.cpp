// Copy of a condominium under a new code: the proposed name, the refusals,
// exactly the rows copied (each reference on the new condominium's own
// zones, budget, policy and update), and nothing kept of a failed copy.
#include "maintenance/CondominiumCopy.h"

#include "condominiums/CondominiumRecord.h"
#include "core/EstadoCondominio.h"
#include "core/Money.h"
#include "core/TextIds.h"
#include "core/db/Schema.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace lumiro;
using namespace lumiro::maintenance;

namespace {

// The four cases pin the cut at 44 characters: the 45-character name (40 A's then BCDEF) loses its
// final F before "-Cópia" is added. The 44-character name keeps every character. An ordinary short
// name only gains the mark, and an empty source proposes an empty name rather than a bare mark.
TEST(CondominiumCopyName, ProposesTheSourceNameCutTo44CharactersWithTheCopyMark)
{
    const QString fortyFive = QStringLiteral("A").repeated(40) + QStringLiteral("BCDEF");
    const QString fortyFour = QStringLiteral("B").repeated(44);
    const struct {
        QString source;
        QString proposed;
    } cases[] = {
        {fortyFive, QStringLiteral("A").repeated(40) + QStringLiteral("BCDE-Cópia")},
        {QStringLiteral("Edifício Sol Nascente"), QStringLiteral("Edifício Sol Nascente-Cópia")},
        {fortyFour, fortyFour + QStringLiteral("-Cópia")},
        {QString(), QString()},
    };
    // The source name is streamed into each failure, so a failing case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(proposedCopyName(c.source), c.proposed) << c.source.toStdString();
}

// An amount written with a decimal point, to the fourth decimal.
Money amount(const char* text)
{
    // Parses "integer.decimals" into raw units at four decimals. For "1000.125" the point is at 4
    // and the decimals "125" are padded right to "1250", so the raw value is 1000 * Money::Scale +
    // 1250. Without a point, the whole text is the integer part and the decimals become "0000".
    const QString t = QString::fromLatin1(text);
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    // Padding on the right is what makes ".5" read as 5000 raw units and not 5.
    const QString decimals = (point < 0 ? QString() : t.mid(point + 1)).leftJustified(4, QLatin1Char('0'));
    return Money::fromRaw(t.left(point < 0 ? t.size() : point).toLongLong() * Money::Scale + decimals.toLongLong());
}

// Seeds source C1 with every kind of row the copy stage touches, plus C2 as a holder of a code and
// a name the copy must not take. Each case builds on the same rows.
class CondominiumCopyTest : public test::EngineTest {
protected:
    void seed() override
    {
        // Level 5 passes the copy's administrator check; the refusal case that drops the level to
        // 1 shows the other side.
        session().userLevel = 5;
        test::CondominiumSpec sol = test::plainCondominium(QStringLiteral("C1"), QStringLiteral("Edifício Sol"));
        // The exercise decides which budget is copied: only the 2025 one of the two seeded below.
        sol.exercicio = 2025;
        // The tax password and latitude are set only so the copy test can show they come out
        // empty.
        sol.senhaFinancas = QStringLiteral("segredo");
        sol.latitude = QStringLiteral("38.7");
        // The fourth decimal makes the copy's rounding visible: 1000.125 is expected back as
        // 1000.12, half to even.
        sol.valorMatricial = amount("1000.125");
        sol.nFraccoes = 2;
        test::addCondominium(db(), sol);
        // C2 gives the refusal tests a code that is taken, and the name test a name that is taken.
        test::addCondominium(db(), QStringLiteral("C2"), QStringLiteral("Edifício Lua"));
        // Two zones of one name.
        zoneA1_ = test::addZone(db(), QStringLiteral("C1"), {.nome = QStringLiteral("Bloco A"),
                                                             .saldoInicial = amount("10.005")});
        // The two zones share a name, so only their rows tell them apart. Their balances, 10.005
        // and 10.015, round to 10.00 and 10.02 on copy, and the copy test uses those values to
        // find each zone's copy.
        zoneA2_ = test::addZone(db(), QStringLiteral("C1"), {.nome = QStringLiteral("Bloco A"),
                                                             .saldoInicial = amount("10.015")});
        // F1 sits on the first zone and F2 on the second. A copy that matched zones by name would
        // put both on one zone.
        test::addFraction(db(), QStringLiteral("C1"),
                          {.codigo = QStringLiteral("F1"),
                           .zona = zoneA1_,
                           .permilagem = amount("400.1234"),
                           .quotaOrc = amount("12.345")});
        // Quotas 12.345 and 12.355 round half to even to 12.34 and 12.36, so both rounding
        // directions are checked.
        test::addFraction(db(), QStringLiteral("C1"), {.codigo = QStringLiteral("F2"),
                                                       .zona = zoneA2_,
                                                       .quotaOrc = amount("12.355")});
        // C2 has its own F1, so fraction codes repeat across condominiums and every lookup must
        // also filter by condominium.
        test::addFraction(db(), QStringLiteral("C2"), {.codigo = QStringLiteral("F1")});
        // The contact and the account are shared rows. The copy links the new condominium to these
        // same codes rather than duplicating them.
        contact_ = test::RowBuilder(QStringLiteral("TContacto"))
                       .set(QStringLiteral("Nome"), QStringLiteral("Porteiro"))
                       .insert(db(), QStringLiteral("CodContacto"));
        // The account goes in the contas store, which rowsOf also reaches through its prefix.
        account_ = db().insert(QStringLiteral("INSERT INTO contas.TConta (Banco, Conta, CodTipoConta) VALUES (?, ?, 1)"),
                               {QStringLiteral("Banco"), QStringLiteral("00000001")}, QStringLiteral("CodConta"));
        db().exec(QStringLiteral("INSERT INTO TContCond (CodContacto, CodCondominio) VALUES (?, 'C1')"), {contact_});
        db().exec(QStringLiteral("INSERT INTO TContaCondom (CodCondominio, CodConta, ContaPrincipal) VALUES ('C1', ?, ?)"),
                  {account_, true});
        // The assembly's end date, end time, closing text and extraordinary flag are set so the
        // copy test can check each one is carried over.
        test::RowBuilder(QStringLiteral("TAssembleia"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
            .set(QStringLiteral("Data"), QDate(2025, 3, 10))
            .set(QStringLiteral("Hora"), QStringLiteral("20:00"))
            .set(QStringLiteral("DataFim"), QDate(2025, 3, 10))
            .set(QStringLiteral("HoraFim"), QStringLiteral("22:30"))
            .set(QStringLiteral("TextoFinal"), QStringLiteral("Encerrada."))
            .set(QStringLiteral("Extraordinaria"), true)
            .insert(db());
        // Each budget gets one row in each of the four budget tables, all on the second zone. The
        // copy must bring only the 2025 set, remapped to the new budget and the zone's copy.
        for (const int year : {2024, 2025}) {
            const std::int64_t budget = test::addBudget(
                db(), QStringLiteral("C1"), {.periodo = QString::number(year), .valProp = amount("1200.005")});
            (year == 2025 ? budget2025_ : budget2024_) = budget;
            for (const char* table : {"TOrcFraccao", "TOrcFraccaoFR", "TOrcRubrica", "TOrcZona"})
                test::RowBuilder(QString::fromLatin1(table))
                    .set(QStringLiteral("CodOrcamento"), budget)
                    .set(QStringLiteral("CodZona"), zoneA2_)
                    .insert(db());
        }
        // An inactive policy before the active one; the active one with
        // three yearly updates, one active, each with its shares.
        test::RowBuilder(QStringLiteral("TSeguro"))
            .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
            .set(QStringLiteral("NApolice"), QStringLiteral("VELHA"))
            .set(QStringLiteral("Activa"), false)
            .insert(db(), QStringLiteral("CodSeguro"));
        // The active policy carries Marco so the copy can be seen to keep that flag. The inactive
        // policy before it must not be copied.
        const std::int64_t policy = test::RowBuilder(QStringLiteral("TSeguro"))
                                        .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
                                        .set(QStringLiteral("NApolice"), QStringLiteral("AP-1"))
                                        .set(QStringLiteral("Activa"), true)
                                        .set(QStringLiteral("Marco"), true)
                                        .insert(db(), QStringLiteral("CodSeguro"));
        for (int i = 0; i < 3; ++i) {
            const bool active = i == 1;
            // Premiums are 100, 101 and 102. Only i == 1 is active, so a copied update premium of
            // 101 proves the active one was chosen.
            const std::int64_t update = test::RowBuilder(QStringLiteral("TActSeguro"))
                                            .set(QStringLiteral("CodSeguro"), policy)
                                            .set(QStringLiteral("Activo"), active)
                                            .set(QStringLiteral("Premio"), Money::fromUnits(100 + i))
                                            .insert(db(), QStringLiteral("CodActSeguro"));
            // Each update gets one share per fraction on the first zone. Only the active update's
            // shares carry 5.125, which should come back as 5.12. Capital is left null, which the
            // copy test expects as a stored zero.
            for (const char* fraction : {"F1", "F2"})
                test::RowBuilder(QStringLiteral("TOrcSegFrac"))
                    .set(QStringLiteral("CodCondominio"), QStringLiteral("C1"))
                    .set(QStringLiteral("CodFraccao"), QString::fromLatin1(fraction))
                    .set(QStringLiteral("CodActSeguro"), update)
                    .set(QStringLiteral("CodSeguro"), policy)
                    .set(QStringLiteral("CodZona"), zoneA1_)
                    .set(QStringLiteral("Premio"), active ? db::Value(amount("5.125")) : db::Value(Money::fromUnits(1)))
                    .set(QStringLiteral("Capital"), db::Value())
                    .insert(db());
        }
    }

    // Reads a single value as text, for columns compared as strings.
    QString scalarText(const QString& sql, const db::Params& params = {})
    {
        return db().scalar(sql, params).toText();
    }
    // Returns the first column of the first row as an integer. The copy test also uses it to fetch
    // a zone code, not only a count.
    std::int64_t count(const QString& sql, const db::Params& params = {}) { return db().scalar(sql, params).toInt(); }
    // The rows with `code` in every table that has a condominium code.
    std::int64_t rowsOf(const QString& code)
    {
        // Sums rows carrying `code` across every schema table with a CodCondominio column. Tables
        // in the accounts store need the "contas." prefix to be found. A zero total proves a
        // refused or failed copy left nothing in any table.
        std::int64_t n = 0;
        for (const db::schema::Table& t : db::schema::tables())
            for (const db::schema::Column& c : t.columns)
                if (c.name == QLatin1String("CodCondominio"))
                    n += count(QStringLiteral("SELECT count(*) FROM %1 WHERE CodCondominio = ?")
                                   .arg(t.store == db::schema::Store::Accounts ? QStringLiteral("contas.") + t.name : t.name),
                               {code});
        return n;
    }

    // Codes of seeded rows that the tests compare copied references against.
    std::int64_t zoneA1_ = 0;
    std::int64_t zoneA2_ = 0;
    std::int64_t budget2025_ = 0;
    std::int64_t budget2024_ = 0;
    std::int64_t contact_ = 0;
    std::int64_t account_ = 0;
};

// Each case must be refused with its own text, leave TCondominio's count unchanged, and leave no
// N1 row anywhere. The " C2 " case shows the code is trimmed before the existence check. "NOVO1",
// one character longer than the accepted "0042", is refused with the same text as a hyphen, quote
// or inner space.
TEST_P(CondominiumCopyTest, RefusesWithNothingWritten)
{
    const struct {
        const char* source;
        const char* code;
        int level;
        int text;
    } cases[] = {
        {"C1", "", 5, txt::NovoCodigoEDePreenchimentoObrigatorio},
        {"C1", "   ", 5, txt::NovoCodigoEDePreenchimentoObrigatorio},
        {"", "N1", 5, txt::NovoCodigoEDePreenchimentoObrigatorio},
        {"C1", "C2", 5, txt::CondominioJaExistenteEscolhaOutroCodigo},
        {"C1", " C2 ", 5, txt::CondominioJaExistenteEscolhaOutroCodigo},
        {"ZZ", "N1", 5, txt::CondominioInexistente_10446},
        {"C1", "N-1", 5, txt::ONovoCodigoTemNoMaximo},
        {"C1", "N'1", 5, txt::ONovoCodigoTemNoMaximo},
        {"C1", "N 1", 5, txt::ONovoCodigoTemNoMaximo},
        {"C1", "NOVO1", 5, txt::ONovoCodigoTemNoMaximo},
        {"C1", "N1", 1, txt::SoUmAdministradorPodeCopiarCondominios},
    };
    // Taken once, before the loop, so a refusal that wrote a record would show up in the count of
    // any later case.
    const std::int64_t before = count(QStringLiteral("SELECT count(*) FROM TCondominio"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " -> '" << c.code << "'");
        // The level is set per case because only the last case lowers it.
        session().userLevel = c.level;
        const CopyOutcome o = copyCondominium(session(), QString::fromLatin1(c.source), QString::fromLatin1(c.code), {});
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TCondominio")), before);
        EXPECT_EQ(rowsOf(QStringLiteral("N1")), 0);
    }
}

// The new code "  0042 " is trimmed to "0042", and the blank name "  " falls back to the proposed
// name. The stage callback collects each text id as the copy announces it.
TEST_P(CondominiumCopyTest, CopiesTheStructureOntoTheNewCondominiumsOwnRows)
{
    std::vector<int> stages;
    const CopyOutcome o =
        copyCondominium(session(), QStringLiteral("C1"), QStringLiteral("  0042 "), QStringLiteral("  "),
                        [&](int text) { stages.push_back(text); });
    ASSERT_TRUE(o.done) << o.message(session()).toStdString();
    EXPECT_EQ(o.text, txt::CopiaDeCondominioEfectuada);
    EXPECT_EQ(o.code, QStringLiteral("0042"));
    // All eight stages are reported, in this order, condominium first and insurance last.
    EXPECT_EQ(stages, (std::vector<int>{txt::ACopiarCondominioPorFavorAguarde, txt::ACopiarZonasPorFavorAguarde,
                                        txt::ACopiarFraccoesPorFavorAguarde, txt::ACopiarContactosPorFavorAguarde,
                                        txt::ACopiarContasPorFavorAguarde, txt::ACopiarAssembleiasPorFavorAguarde,
                                        txt::ACopiarOrcamentosPorFavorAguarde, txt::ACopiarSegurosPorFavorAguarde}));

    // The record: under construction, the proposed name, what the copy
    // leaves out left out.
    const db::Row c = *db().queryOne(QStringLiteral("SELECT * FROM TCondominio WHERE CodCondominio = '0042'"));
    // Estado "1" is the state the copy leaves the record in. The loop below checks that this state
    // keeps it out of the active condominiums.
    EXPECT_EQ(c.text(u"Estado"), QStringLiteral("1"));
    EXPECT_EQ(c.text(u"Nome"), QStringLiteral("Edifício Sol-Cópia"));
    EXPECT_EQ(c.integer(u"Exercicio"), 2025);
    EXPECT_EQ(c.integer(u"NFraccoes"), 2);
    EXPECT_EQ(c.money(u"ValorMatricial"), amount("1000.12"));
    EXPECT_TRUE(c.text(u"Senha_Financas").isEmpty());
    EXPECT_TRUE(c.text(u"Latitude").isEmpty());
    for (const auto& a : estados::activeCondominiums(db()))
        EXPECT_NE(a.codigo, QStringLiteral("0042"));
    // Exactly one counter row must exist, with every document counter at zero.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TContador WHERE CodCondominio = '0042' AND NAviso = 0 "
                                   "AND NRecibo = 0 AND NCredito = 0 AND NDespesa = 0 AND NReceita = 0")),
              1);

    // Each fraction on its own zone's copy, though the zones share a name.
    const std::int64_t copyA1 = count(QStringLiteral("SELECT CodZona FROM TZona WHERE CodCondominio = '0042' AND "
                                                     "SaldoInicial = ?"),
                                      {amount("10.00")});
    // The zone copies are found by their rounded balances: 10.005 becomes 10.00 and 10.015 becomes
    // 10.02, half to even. count() here returns a zone code.
    const std::int64_t copyA2 = count(QStringLiteral("SELECT CodZona FROM TZona WHERE CodCondominio = '0042' AND "
                                                     "SaldoInicial = ?"),
                                      {amount("10.02")});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TZona WHERE CodCondominio = '0042'")), 2);
    ASSERT_NE(copyA1, 0);
    ASSERT_NE(copyA2, 0);
    // The copy must be a new row, not the source zone reused.
    EXPECT_NE(copyA1, zoneA1_);
    EXPECT_NE(copyA1, copyA2);
    // The row is dereferenced without a check; an absent fraction would fail the test rather than
    // report it.
    const auto fraction = [&](const char* code) {
        return *db().queryOne(QStringLiteral("SELECT * FROM TFraccao WHERE CodCondominio = '0042' AND CodFraccao = ?"),
                              {QString::fromLatin1(code)});
    };
    // Each fraction lands on the copy of its own zone, even though the two zones share a name.
    EXPECT_EQ(fraction("F1").integer(u"CodZona"), copyA1);
    EXPECT_EQ(fraction("F2").integer(u"CodZona"), copyA2);
    // Cents, halves to even; per-mille values as they are.
    EXPECT_EQ(fraction("F1").money(u"QuotaOrc"), amount("12.34"));
    EXPECT_EQ(fraction("F2").money(u"QuotaOrc"), amount("12.36"));
    // Per-mille values keep all four decimals, unlike the amounts rounded to cents above.
    EXPECT_EQ(fraction("F1").money(u"Permilagem"), amount("400.1234"));

    // The new condominium is linked to the same contact code as the source.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TContCond WHERE CodCondominio = '0042' AND CodContacto = ?"),
                    {contact_}),
              1);
    // The account link carries its principal flag.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TContaCondom WHERE CodCondominio = '0042' AND CodConta = ? "
                                   "AND ContaPrincipal = ?"),
                    {account_, true}),
              1);
    const db::Row a = *db().queryOne(QStringLiteral("SELECT * FROM TAssembleia WHERE CodCondominio = '0042'"));
    EXPECT_TRUE(a.boolean(u"Extraordinaria"));
    EXPECT_EQ(a.date(u"DataFim"), QDate(2025, 3, 10));
    EXPECT_EQ(a.text(u"HoraFim"), QStringLiteral("22:30"));
    EXPECT_EQ(a.text(u"TextoFinal"), QStringLiteral("Encerrada."));

    // Only the current exercise's budget, its four kinds of rows on the new
    // budget and the zone's copy.
    const std::vector<db::Row> budgets =
        db().query(QStringLiteral("SELECT CodOrcamento, Periodo, ValProp FROM TOrcamento WHERE CodCondominio = '0042'"));
    ASSERT_EQ(budgets.size(), 1u);
    EXPECT_EQ(budgets[0].text(u"Periodo"), QStringLiteral("2025"));
    // 1200.005 rounds half to even to 1200.00.
    EXPECT_EQ(budgets[0].money(u"ValProp"), amount("1200.00"));
    const std::int64_t budget = budgets[0].integer(u"CodOrcamento");
    // Per table, exactly one row hangs on the new budget and the zone's copy. The 2025 source
    // budget still has its single row, so nothing was moved off it.
    for (const char* table : {"TOrcFraccao", "TOrcFraccaoFR", "TOrcRubrica", "TOrcZona"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE CodOrcamento = ? AND CodZona = ?")
                            .arg(QString::fromLatin1(table)),
                        {budget, copyA2}),
                  1);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE CodOrcamento = ?").arg(QString::fromLatin1(table)),
                        {budget2025_}),
                  1);
    }

    // The active policy, its active update only, and that update's shares.
    const std::vector<db::Row> policies =
        db().query(QStringLiteral("SELECT CodSeguro, NApolice, Marco FROM TSeguro WHERE CodCondominio = '0042'"));
    // Only AP-1, the active policy, is copied; VELHA stays behind.
    ASSERT_EQ(policies.size(), 1u);
    EXPECT_EQ(policies[0].text(u"NApolice"), QStringLiteral("AP-1"));
    EXPECT_TRUE(policies[0].boolean(u"Marco"));
    const std::int64_t policy = policies[0].integer(u"CodSeguro");
    const std::vector<db::Row> updates =
        db().query(QStringLiteral("SELECT CodActSeguro, Premio, Activo FROM TActSeguro WHERE CodSeguro = ?"), {policy});
    // One update, premium 101, is the active one seeded at i == 1.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].money(u"Premio"), Money::fromUnits(101));
    const std::vector<db::Row> shares = db().query(
        QStringLiteral("SELECT * FROM TOrcSegFrac WHERE CodCondominio = '0042' ORDER BY CodFraccao"));
    ASSERT_EQ(shares.size(), 2u);
    // Both shares point at the copied update, policy and first-zone copy. The premium 5.125
    // becomes 5.12, and the null Capital becomes a stored zero.
    for (const db::Row& s : shares) {
        EXPECT_EQ(s.integer(u"CodActSeguro"), updates[0].integer(u"CodActSeguro"));
        EXPECT_EQ(s.integer(u"CodSeguro"), policy);
        EXPECT_EQ(s.integer(u"CodZona"), copyA1);
        EXPECT_EQ(s.money(u"Premio"), amount("5.12"));
        EXPECT_FALSE(s.isNull(u"Capital"));
        EXPECT_EQ(s.money(u"Capital"), Money());
    }

    // The source is as it was, and a name typed is the one stored.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TZona WHERE CodCondominio = 'C1'")), 2);
    // A second copy under N2 shows a typed name is stored trimmed of its surrounding spaces.
    ASSERT_TRUE(copyCondominium(session(), QStringLiteral("C1"), QStringLiteral("N2"), QStringLiteral(" Outro nome "))
                    .done);
    EXPECT_EQ(scalarText(QStringLiteral("SELECT Nome FROM TCondominio WHERE CodCondominio = 'N2'")),
              QStringLiteral("Outro nome"));
}

// A name another condominium holds, typed or proposed for a second copy of
// one source, is refused as the record refuses it, the focus on the name
// box, and nothing is written; the copy's record then saves as it stands.
TEST_P(CondominiumCopyTest, ANameAnotherCondominiumHoldsIsRefusedWithNothingWritten)
{
    // N1 takes the proposed name "Edifício Sol-Cópia". The three cases then clash with it two
    // ways, empty and typed, and clash with C2's name after trimming.
    ASSERT_TRUE(copyCondominium(session(), QStringLiteral("C1"), QStringLiteral("N1"), {}).done);
    for (const char* name : {"", "Edifício Sol-Cópia", "  Edifício Lua "}) {
        SCOPED_TRACE(name);
        const CopyOutcome o = copyCondominium(session(), QStringLiteral("C1"), QStringLiteral("N2"), QString::fromUtf8(name));
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.text, txt::NomeJaExistenteNaoEPermitido);
        EXPECT_EQ(o.kind, MessageKind::Warning);
        EXPECT_EQ(o.box, CopyOutcome::Box::Name);
        EXPECT_EQ(rowsOf(QStringLiteral("N2")), 0);
    }
    // After three refusals, the name is still held by N1 alone.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TCondominio WHERE Nome = ?"), {QStringLiteral("Edifício Sol-Cópia")}),
              1);
    // Reading, showing and saving N1 unchanged succeeds, so the name check does not count a
    // record's own name as a clash.
    const condominiums::CondominiumForm copy = condominiums::CondominiumRecord::show(
        db(), *condominiums::CondominiumRecord::read(db(), QStringLiteral("N1")), {});
    EXPECT_TRUE(condominiums::CondominiumRecord::save(session(), records::Mode::Alter, copy).isDone());
}

// A copied row naming a row that is gone (deleted by another workstation,
// or left so by older data) refuses the copy with that row's "does not
// exist" text, nothing written, as a save naming it is refused; a manager
// gone is copied as none. Rows the copy leaves behind are not its concern.
TEST_P(CondominiumCopyTest, ARowTheCopiedRowsNameFoundGone)
{
    // Each case points one column of a copied row at a code that does not exist. It copies under a
    // fresh code, then restores the old value. Cases with text 0 must still copy.
    const QString f1 = QStringLiteral("CodCondominio = 'C1' AND CodFraccao = 'F1'");
    const QString ofC1 = QStringLiteral("CodCondominio = 'C1'");
    const struct {
        const char* what;
        const char* table;
        const char* column;
        QString where;
        db::Value gone;
        int text; // 0: copied
    } cases[] = {
        {"a fraction's owner", "TFraccao", "CodProprietario", f1, 9999, txt::RegistoInexistente},
        {"a fraction's tenant", "TFraccao", "CodInquilino", f1, 9999, txt::RegistoInexistente},
        {"a fraction's insurer", "TFraccao", "CodCompanhia", f1, 9999, txt::RegistoInexistente},
        {"a fraction's litigation state", "TFraccao", "CodEstadoContenc", f1, 9999, txt::RegistoInexistente},
        {"a contact linked", "TContCond", "CodContacto", ofC1, 9999, txt::ContactoInexistente},
        {"an account linked", "TContaCondom", "CodConta", ofC1, 9999, txt::ContaInexistente},
        {"a heading of the current budget", "TOrcRubrica", "CodRubrica",
         QStringLiteral("CodOrcamento = %1").arg(budget2025_), 9999, txt::RubricaInexistente},
        {"the active policy's insurer", "TSeguro", "CodCompanhia", QStringLiteral("NApolice = 'AP-1'"), 9999,
         txt::RegistoInexistente},
        {"the manager", "TCondominio", "CodGestor", ofC1, QStringLiteral("Z9"), 0},
        {"a heading of another exercise's budget", "TOrcRubrica", "CodRubrica",
         QStringLiteral("CodOrcamento = %1").arg(budget2024_), 9999, 0},
        {"the inactive policy's insurer", "TSeguro", "CodCompanhia", QStringLiteral("NApolice = 'VELHA'"), 9999, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // G1, G2 and so on give each case a code and name of its own, so earlier successful copies
        // cannot clash with later ones.
        const QString code = QStringLiteral("G%1").arg(++n);
        const QString table = QString::fromLatin1(c.table);
        const QString column = QString::fromLatin1(c.column);
        // The old value is read first so the same UPDATE can put it back.
        const db::Value was = db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, c.where));
        const QString set = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(table, column, c.where);
        db().exec(set, {c.gone});
        const CopyOutcome o = copyCondominium(session(), QStringLiteral("C1"), code, QStringLiteral("Cópia ") + code);
        // It is restored before any check, so a failing expectation cannot leave broken data for
        // the next case.
        db().exec(set, {was});
        if (c.text != 0) {
            EXPECT_FALSE(o.done);
            EXPECT_EQ(o.text, c.text);
            EXPECT_EQ(rowsOf(code), 0);
            continue;
        }
        ASSERT_TRUE(o.done) << o.message(session()).toStdString();
        // A manager code that no longer exists is stored as "0" on the copy.
        if (table == QLatin1String("TCondominio")) {
            EXPECT_EQ(scalarText(QStringLiteral("SELECT CodGestor FROM TCondominio WHERE CodCondominio = ?"), {code}),
                      QStringLiteral("0"));
        }
    }
}

// Table totals are taken first so the test can show that neither failure left rows behind, even in
// tables rowsOf only reaches by code.
TEST_P(CondominiumCopyTest, AFailureLeavesNoRowOfTheNewCondominiumAnywhere)
{
    const std::int64_t zones = count(QStringLiteral("SELECT count(*) FROM TZona"));
    const std::int64_t budgets = count(QStringLiteral("SELECT count(*) FROM TOrcamento"));
    const std::int64_t assemblies = count(QStringLiteral("SELECT count(*) FROM TAssembleia"));
    // The engine's own failure in the insurance stage, and a failure of the
    // program at the start of that stage.
    test::failOn(db(), QStringLiteral("BEFORE INSERT"), QStringLiteral("TOrcSegFrac"));
    // The trigger fires on the last table the copy fills, so every earlier stage has already
    // written by then.
    CopyOutcome o = copyCondominium(session(), QStringLiteral("C1"), QStringLiteral("N1"), {});
    test::stopFailing(db(), QStringLiteral("TOrcSegFrac"));
    EXPECT_FALSE(o.done);
    EXPECT_EQ(o.text, txt::OcorreuUmErroNaAplicacao_11589);
    EXPECT_EQ(o.kind, MessageKind::Error);
    const QString box = o.message(session());
    // The error text is followed by " \n\n" and the box ends with the routine's name on its own
    // line.
    EXPECT_TRUE(box.startsWith(session().text(txt::OcorreuUmErroNaAplicacao_11589) + QStringLiteral(" \n\n")))
        << box.toStdString();
    EXPECT_TRUE(box.endsWith(QStringLiteral("\nLumiro.frmCopia.Copia_Condominio"))) << box.toStdString();

    // An exception thrown from the progress callback at the insurance stage is also turned into
    // the error outcome instead of escaping.
    o = copyCondominium(session(), QStringLiteral("C1"), QStringLiteral("N1"), {}, [](int stage) {
        if (stage == txt::ACopiarSegurosPorFavorAguarde)
            throw std::runtime_error("stopped");
    });
    EXPECT_FALSE(o.done);
    EXPECT_EQ(o.text, txt::OcorreuUmErroNaAplicacao_11589);

    EXPECT_EQ(rowsOf(QStringLiteral("N1")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TZona")), zones);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TOrcamento")), budgets);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TAssembleia")), assemblies);
    // The code is free for the copy that goes through.
    EXPECT_TRUE(copyCondominium(session(), QStringLiteral("C1"), QStringLiteral("N1"), {}).done);
}

// Runs every TEST_P here once per database engine.
LUMIRO_BOTH_ENGINES(CondominiumCopyTest);

} // namespace
