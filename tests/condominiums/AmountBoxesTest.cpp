// The money, rate, per-mille and date boxes of the condominium, zone and
// fraction records: what a box refuses never reaches the database, what it
// accepts is stored as the value its check saw, and a stored value shows and
// saves again unchanged.
#include "CondominiumFixtures.h"
#include "condominiums/CondominiumRecord.h"
#include "condominiums/FractionRecord.h"
#include "condominiums/PenaltySettings.h"
#include "condominiums/ZoneRecord.h"
#include "core/TextIds.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace lumiro;
using namespace lumiro::condominiums;
using records::Mode;

namespace {

// What no box may take: more digits than Money holds, a thousands separator
// that would shrink the amount, and two decimal commas.
const char* const kRefused[] = {"999999999999999", "99999999999999999999", "12.345,67", "1,2,3"};

// Compares two reads of one row column by column and names each column that differs, with its old
// and new text. The tests call it after every refused save to show that nothing reached the table.
void expectSameRow(const db::Row& before, const db::Row& after, const std::string& what)
{
    // ASSERT_EQ returns from this helper when the column counts differ, so the loop never indexes
    // past the shorter row. The calling test still goes on.
    ASSERT_EQ(before.size(), after.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_TRUE(before.at(i) == after.at(i))
            << what << ": " << before.columnName(i).toStdString() << " was \"" << before.at(i).toText().toStdString()
            << "\", is \"" << after.at(i).toText().toStdString() << "\"";
}

// A box of a record: how a text is put in it (ticking what makes the save
// read it), how it is read back, its check when it is left (none for masked
// boxes, whose mask holds no such text), the column it is stored in, and the
// largest value it takes.
template <typename Form>
struct Box {
    // Label used in every failure message for the box.
    std::string name;
    // Column read back with Row::money after the largest text is saved.
    QString column;
    // Writes the text into the form and first sets whatever makes the save read this box, so the
    // value under test is not skipped.
    std::function<void(Form&, const QString&)> set;
    // Reads the box's text from a form built by show. After a save it must equal largest exactly.
    std::function<QString(const Form&)> get;
    // Returns true when the box accepts the text, and may rewrite it through the reference. It is
    // left empty for masked boxes, and the tests test it before calling it.
    std::function<bool(QString&)> leave;
    // Top of the box's range as typed. It must survive save and show unchanged.
    QString largest;
    // Money the column must hold once largest is saved. For example, "9999999999,99" pairs with
    // 999999999999 cents.
    Money largestValue;
};

using CondominiumBox = Box<CondominiumForm>;

// Builds one Box per amount box of the condominium form: six named boxes plus twelve monthly
// rates, eighteen in all.
std::vector<CondominiumBox> condominiumBoxes()
{
    // Wraps a penalty box so that tick sets the flags enabling it before the text is written.
    // Without the tick the save would not read the text.
    const auto rate = [](std::function<QString&(PenaltyForm&)> box, std::function<void(PenaltyForm&)> tick) {
        return [box, tick](CondominiumForm& f, const QString& t) {
            tick(f.penalty);
            box(f.penalty) = t;
        };
    };
    // 9999 cents is the Money of "99,99", the largest text of the two-decimal rate boxes.
    const Money rateMax = Money::fromCents(9999);
    // 999999999999 cents is "9999999999,99", the limit of the land-tax value and the fixed
    // penalty.
    const Money amountMax = Money::fromCents(999999999999);
    std::vector<CondominiumBox> boxes = {
        {"land-tax value", QStringLiteral("ValorMatricial"),
         [](CondominiumForm& f, const QString& t) { f.valorMatricial = t; },
         [](const CondominiumForm& f) { return f.valorMatricial; },
         [](QString& t) { return !CondominiumRecord::checkValorMatricial(t); }, QStringLiteral("9999999999,99"),
         amountMax},
        {"reserve-fund percentage", QStringLiteral("FRPerc"),
         [](CondominiumForm& f, const QString& t) {
             // fr is set to 0 before the percentage is written, so the save reads frPerc, just as
             // the ticks do for the penalty boxes.
             f.fr = 0;
             f.frPerc = t;
         },
         [](const CondominiumForm& f) { return f.frPerc; }, {}, QStringLiteral("99,99"), rateMax},
        {"default interest", QStringLiteral("txJuroMora"),
         rate([](PenaltyForm& p) -> QString& { return p.txJurosMora; }, [](PenaltyForm& p) { p.jurosMora = true; }),
         [](const CondominiumForm& f) { return f.penalty.txJurosMora; }, {}, QStringLiteral("99,99"), rateMax},
        {"compensatory interest", QStringLiteral("txJuroComp"),
         rate([](PenaltyForm& p) -> QString& { return p.txJurosComp; }, [](PenaltyForm& p) { p.jurosComp = true; }),
         [](const CondominiumForm& f) { return f.penalty.txJurosComp; }, {}, QStringLiteral("99,99"), rateMax},
        {"fixed penalty", QStringLiteral("PenasPecVFixo"),
         rate([](PenaltyForm& p) -> QString& { return p.valorFixo; },
              [](PenaltyForm& p) {
                  // The fixed value is read only with pecuniary penalties on and kind FixedValue.
                  p.penasPec = true;
                  p.kind = PenaltyKind::FixedValue;
              }),
         [](const CondominiumForm& f) { return f.penalty.valorFixo; },
         [](QString& t) { return PenaltySettings::checkFixedValue(t); }, QStringLiteral("9999999999,99"), amountMax},
        {"annual penalty rate", QStringLiteral("PenasPecAnual"),
         rate([](PenaltyForm& p) -> QString& { return p.txAnual; },
              [](PenaltyForm& p) {
                  // The annual rate needs the same switch, with kind AnnualRate.
                  p.penasPec = true;
                  p.kind = PenaltyKind::AnnualRate;
              }),
         [](const CondominiumForm& f) { return f.penalty.txAnual; }, {}, QStringLiteral("99,99"), rateMax},
    };
    // m runs from 0 to 11, naming boxes and columns PenasPecMes1 to PenasPecMes12 while indexing
    // txMes from 0. Each lambda copies m because the lambdas outlive the loop.
    for (int m = 0; m < 12; ++m)
        boxes.push_back({"monthly penalty rate " + std::to_string(m + 1), QStringLiteral("PenasPecMes%1").arg(m + 1),
                         rate([m](PenaltyForm& p) -> QString& { return p.txMes[std::size_t(m)]; },
                              [](PenaltyForm& p) {
                                  // Monthly rates are read only under kind MonthlyRates.
                                  p.penasPec = true;
                                  p.kind = PenaltyKind::MonthlyRates;
                              }),
                         [m](const CondominiumForm& f) { return f.penalty.txMes[std::size_t(m)]; }, {},
                         QStringLiteral("99,99"), rateMax});
    return boxes;
}

// Fixture for the TEST_P cases below. Its helpers store a condominium, read it back, show it in a
// form and save a change the way the window does.
class AmountBoxesTest : public test::EngineTest {
protected:
    // A stored condominium with a value in every box.
    db::Row storedCondominium(const QString& code)
    {
        // Every optional box gets a value, so a later save that touches one box must leave the
        // others as they were.
        CondominiumForm f = test::validForm(code, QStringLiteral("Condomínio ") + code);
        f.valorMatricial = QStringLiteral("1234,5");
        f.dtAdmissao = QStringLiteral("01-03-2024");
        f.penalty.jurosMora = true;
        f.penalty.txJurosMora = QStringLiteral("04,50");
        f.penalty.jurosComp = true;
        f.penalty.txJurosComp = QStringLiteral("02,00");
        f.penalty.penasPec = true;
        f.penalty.kind = PenaltyKind::FixedValue;
        f.penalty.valorFixo = QStringLiteral("25");
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot return from a function
        // that returns a value.
        EXPECT_EQ(CondominiumRecord::validate(db(), Mode::Insert, f).textId, 0);
        EXPECT_TRUE(CondominiumRecord::save(session(), Mode::Insert, f).isDone());
        // Returns the row as re-read, so callers compare against the stored values rather than the
        // typed ones.
        return condominium(code);
    }
    // Dereferences the read, so the code must already be stored.
    db::Row condominium(const QString& code) { return *CondominiumRecord::read(db(), code); }
    // Fills a fresh form from the row, so every box shows the stored text.
    CondominiumForm shown(const db::Row& row) { return CondominiumRecord::show(db(), row, CondominiumForm()); }

    // Puts a text in a box of the shown condominium and saves it the way the
    // window does; the refusal, or 0 once saved.
    int saveCondominium(const db::Row& row, const std::function<void(CondominiumForm&)>& change)
    {
        // Starts from the shown row, so untouched boxes carry their stored text into the save.
        CondominiumForm f = shown(row);
        change(f);
        // Validation runs first, as in the window. A refusal returns its text id and nothing is
        // saved.
        if (const Refusal r = CondominiumRecord::validate(db(), Mode::Alter, f))
            return r.textId;
        // Returns 0 when the save is done, otherwise the save's own refusal.
        return CondominiumRecord::save(session(), Mode::Alter, f).refusal.textId;
    }
};

} // namespace

// For each box, every refused text is turned away at the box, at validate and by a save that
// skipped validate, and the row stays as it was. The largest text is then stored as largestValue
// and shown back as typed.
TEST_P(AmountBoxesTest, CondominiumBoxesRefuseWhatMoneyCannotHoldAndKeepTheirLargestValue)
{
    // A1 is stored once. Every refusal in the first loop is compared against this same row.
    const db::Row before = storedCondominium(QStringLiteral("A1"));
    for (const CondominiumBox& box : condominiumBoxes()) {
        for (const char* typed : kRefused) {
            const std::string what = box.name + " \"" + typed + "\"";
            // Masked boxes have no leave check, so only validate and the unchecked save are tried
            // on them.
            if (box.leave) {
                QString left = QString::fromUtf8(typed);
                EXPECT_FALSE(box.leave(left)) << what << ": refused at the box";
            }
            // A fresh form per text, so one refused text cannot linger into the next try.
            CondominiumForm f = shown(before);
            box.set(f, QString::fromUtf8(typed));
            // The refusal must be ValorInvalido in particular, not just any refusal.
            EXPECT_EQ(CondominiumRecord::validate(db(), Mode::Alter, f).textId, txt::ValorInvalido) << what;
            // A save that skipped the check stores nothing rather than a 0.
            EXPECT_ANY_THROW(CondominiumRecord::save(session(), Mode::Alter, f)) << what;
            // Re-read after the throwing save, to show that the row, not only the form, is
            // unchanged.
            expectSameRow(before, condominium(QStringLiteral("A1")), what);
        }
    }
    // Each box gets its own freshly stored B1, so one box's largest value cannot affect the next.
    for (const CondominiumBox& box : condominiumBoxes()) {
        const db::Row row = storedCondominium(QStringLiteral("B1"));
        ASSERT_EQ(saveCondominium(row, [&box](CondominiumForm& f) { box.set(f, box.largest); }), 0) << box.name;
        const db::Row saved = condominium(QStringLiteral("B1"));
        EXPECT_EQ(saved.money(box.column), box.largestValue) << box.name;
        EXPECT_EQ(box.get(shown(saved)), box.largest) << box.name;
        // Both the condominium and its TContador row are removed, so the next
        // storedCondominium("B1") inserts from scratch.
        db().exec(QStringLiteral("DELETE FROM TCondominio WHERE CodCondominio = 'B1'"));
        db().exec(QStringLiteral("DELETE FROM TContador WHERE CodCondominio = 'B1'"));
    }
}

// A date box is read once, for its check and its save: a date with a digit
// missing or a blank inside is refused, never stored as Null or as another
// date; a non-ASCII digit is no digit.
TEST_P(AmountBoxesTest, WhatABoxCheckAcceptsIsWhatIsStored)
{
    // Every date below is tried against this row, which must come through unchanged.
    const db::Row before = storedCondominium(QStringLiteral("A1"));
    // Each text has a placeholder or a blank inside the day or the month.
    for (const char* typed : {"1_-01-2024", "01-1_-2024", "1-11 -2024"}) {
        // The check the box runs when it is left refuses the text.
        EXPECT_EQ(CondominiumRecord::checkDate(QString::fromUtf8(typed), Field::DtAdmissao).textId, txt::DataInvalida)
            << typed;
        // Validation refuses it with the same id.
        EXPECT_EQ(saveCondominium(before, [typed](CondominiumForm& f) { f.dtAdmissao = QString::fromUtf8(typed); }),
                  txt::DataInvalida)
            << typed;
        // A save that skips validation throws instead of storing Null or a different date.
        CondominiumForm f = shown(before);
        f.dtAdmissao = QString::fromUtf8(typed);
        EXPECT_ANY_THROW(CondominiumRecord::save(session(), Mode::Alter, f)) << typed;
        expectSameRow(before, condominium(QStringLiteral("A1")), typed);
    }
    // A full-width digit five, which looks like a digit but is not ASCII.
    QString fullWidthFive = QStringLiteral("\uFF15");
    // checkFixedValue returns false, which means refused.
    EXPECT_FALSE(PenaltySettings::checkFixedValue(fullWidthFive));
    // The same text fails validation of the whole form too.
    EXPECT_EQ(saveCondominium(before, [](CondominiumForm& f) { f.penalty.valorFixo = QStringLiteral("\uFF15"); }),
              txt::ValorInvalido);
    expectSameRow(before, condominium(QStringLiteral("A1")), "full-width five");

    // A date typed whole is stored as the check read it; an emptied box is Null.
    ASSERT_EQ(saveCondominium(before, [](CondominiumForm& f) {
                  f.dtAdmissao = QStringLiteral("01-11-2024");
                  // A mask of only placeholders counts as an empty box.
                  f.dtConstrucao = QStringLiteral("__-__-____");
              }),
              0);
    // The text is read day first, as the QDate(year, month, day) in the expectation shows.
    EXPECT_EQ(condominium(QStringLiteral("A1")).date(u"DtAdmissao"), QDate(2024, 11, 1));
    // The emptied box is stored as Null, not as a default date.
    EXPECT_TRUE(condominium(QStringLiteral("A1")).isNull(u"DtConstrucao"));
}

// A box holds no more decimals than its column keeps: more are refused at
// the save, never rounded into another number, and nothing stored changes;
// as many as it keeps are stored exactly.
TEST_P(AmountBoxesTest, DecimalsBeyondTheBoxAreRefusedNeverRounded)
{
    const db::Row before = storedCondominium(QStringLiteral("A1"));
    // Each text has more than two decimals. Some would round to a whole cent: "0,005" would become
    // 0,01 and "2,675" would become 2,68. Each must be refused instead of rounded.
    for (const char* typed : {"0,00500001", "0,014999", "0,005", "2,675", "12,34567", "1,234567", "0,00001"}) {
        // The land-tax value refuses the text.
        EXPECT_EQ(saveCondominium(before, [typed](CondominiumForm& f) { f.valorMatricial = QString::fromUtf8(typed); }),
                  txt::ValorInvalido)
            << typed;
        // The fixed penalty refuses it too.
        EXPECT_EQ(saveCondominium(before, [typed](CondominiumForm& f) { f.penalty.valorFixo = QString::fromUtf8(typed); }),
                  txt::ValorInvalido)
            << typed;
        // Neither refusal wrote anything.
        expectSameRow(before, condominium(QStringLiteral("A1")), typed);
    }
    // Exactly two decimals are accepted in both boxes in one save.
    ASSERT_EQ(saveCondominium(before,
                              [](CondominiumForm& f) {
                                  f.valorMatricial = QStringLiteral("12345,67");
                                  f.penalty.valorFixo = QStringLiteral("0,01");
                              }),
              0);
    const db::Row row = condominium(QStringLiteral("A1"));
    // "12345,67" is stored as 1234567 cents, with no rounding.
    EXPECT_EQ(row.money(u"ValorMatricial"), Money::fromCents(1234567));
    // "0,01" is stored as a single cent.
    EXPECT_EQ(row.money(u"PenasPecVFixo"), Money::fromCents(1));

    test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco"));
    // The zone balance refuses extra decimals as well, including the negative half cent.
    for (const char* typed : {"0,00500001", "0,005", "-0,005", "2,665"}) {
        // Each try starts from a cleared zone form with its own name.
        ZoneForm z = ZoneRecord::cleared(QString());
        z.nome = QStringLiteral("Zona ") + QString::fromUtf8(typed);
        z.saldoInicial = QString::fromUtf8(typed);
        EXPECT_EQ(ZoneRecord::validate(db(), QStringLiteral("A1"), z).textId, txt::ValorInvalido) << typed;
    }
    ZoneForm z = ZoneRecord::cleared(QString());
    z.nome = QStringLiteral("Zona exacta");
    z.saldoInicial = QStringLiteral("-12345,67");
    // An empty Refusal converts to false, so ASSERT_FALSE means validation accepted the form.
    ASSERT_FALSE(ZoneRecord::validate(db(), QStringLiteral("A1"), z));
    const auto saved = ZoneRecord::save(session(), QStringLiteral("A1"), Mode::Insert, z);
    // The new zone is read back by the key the save returned, and the sign is kept: -12345,67
    // becomes -1234567 cents.
    EXPECT_EQ(ZoneRecord::read(db(), saved.key.toLongLong())->money(u"SaldoInicial"), Money::fromCents(-1234567));
}

// A rate box never rewrites a stored value its mask cannot show.
TEST_P(AmountBoxesTest, MaskedBoxesKeepStoredValuesTheyCannotShow)
{
    storedCondominium(QStringLiteral("A1"));
    // Writes straight to the table values no mask would produce: a rate above 99,99, a negative
    // rate, a four-decimal percentage and a negative annual rate.
    db().exec(QStringLiteral("UPDATE TCondominio SET txJuroMora = ?, txJuroComp = ?, FRPerc = ?, "
                             "TipoPenaliz = 'A', PenasPecAnual = ?, PenasPecVFixo = 0 WHERE CodCondominio = 'A1'"),
              {Money::fromCents(12345), Money::fromUnits(-5), Money::fromRaw(12345), Money::fromCents(-1)});
    const db::Row before = condominium(QStringLiteral("A1"));
    const CondominiumForm f = shown(before);
    // show renders each stored value in full, not cut to the mask.
    EXPECT_EQ(f.penalty.txJurosMora, QStringLiteral("123,45"));
    EXPECT_EQ(f.penalty.txJurosComp, QStringLiteral("-5"));
    // fromRaw(12345) shows as "1,2345", so raw values carry four decimals.
    EXPECT_EQ(f.frPerc, QStringLiteral("1,2345"));
    EXPECT_EQ(f.penalty.txAnual, QStringLiteral("-0,01"));
    // Saving the shown form with no change must succeed.
    ASSERT_EQ(saveCondominium(before, [](CondominiumForm&) {}), 0);
    // The save must write back exactly what was stored.
    expectSameRow(before, condominium(QStringLiteral("A1")), "saved again");
}

// Applies the same refuse-and-largest checks to the two initial balances of a zone.
TEST_P(AmountBoxesTest, ZoneBalancesRefuseWhatMoneyCannotHoldAndKeepTheirLargestValue)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Um"), QStringLiteral("1"));
    ZoneForm z = ZoneRecord::cleared(QString());
    z.nome = QStringLiteral("Bloco A");
    // One positive and one negative balance, so both signs are stored before the loop.
    z.saldoInicial = QStringLiteral("100");
    z.saldoInicialFR = QStringLiteral("-20,5");
    ASSERT_FALSE(ZoneRecord::validate(db(), QStringLiteral("A1"), z));
    // Key of the new zone, used by every later read.
    const std::int64_t key = ZoneRecord::save(session(), QStringLiteral("A1"), Mode::Insert, z).key.toLongLong();
    const std::pair<ZoneField, QString> boxes[] = {{ZoneField::SaldoInicial, QStringLiteral("SaldoInicial")},
                                                   {ZoneField::SaldoInicialFR, QStringLiteral("SaldoInicialFR")}};
    for (const auto& [field, column] : boxes) {
        // Re-read for each field, because the previous field's largest save changed the row.
        const db::Row before = *ZoneRecord::read(db(), key);
        // field is copied by init-capture, because a structured binding cannot be captured by name
        // before C++20.
        const auto box = [field = field](ZoneForm& f) -> QString& {
            return field == ZoneField::SaldoInicial ? f.saldoInicial : f.saldoInicialFR;
        };
        for (const char* typed : kRefused) {
            const std::string what = column.toStdString() + " \"" + typed + "\"";
            QString left = QString::fromUtf8(typed);
            // The box's own check refuses the text.
            EXPECT_EQ(ZoneRecord::checkBalance(left, field).textId, txt::ValorInvalido) << what;
            ZoneForm f = ZoneRecord::show(before);
            box(f) = QString::fromUtf8(typed);
            // The copy is taken before validation, so the unchecked save gets the form exactly as
            // typed.
            ZoneForm unchecked = f;
            EXPECT_EQ(ZoneRecord::validate(db(), QStringLiteral("A1"), f).textId, txt::ValorInvalido) << what;
            EXPECT_ANY_THROW(ZoneRecord::save(session(), QStringLiteral("A1"), Mode::Alter, unchecked)) << what;
            expectSameRow(before, *ZoneRecord::read(db(), key), what);
        }
        // The limit is tried with both signs.
        for (const char* largest : {"9999999999,99", "-9999999999,99"}) {
            ZoneForm f = ZoneRecord::show(before);
            box(f) = QString::fromUtf8(largest);
            ASSERT_FALSE(ZoneRecord::validate(db(), QStringLiteral("A1"), f)) << largest;
            // The save's result is not checked here. The read below shows what was stored.
            ZoneRecord::save(session(), QStringLiteral("A1"), Mode::Alter, f);
            const db::Row saved = *ZoneRecord::read(db(), key);
            // The first character picks the sign of the expected cents.
            EXPECT_EQ(saved.money(column), Money::fromCents(largest[0] == '-' ? -999999999999 : 999999999999))
                << largest;
            ZoneForm again = ZoneRecord::show(saved);
            // Shown again, the box holds the typed text exactly.
            EXPECT_EQ(box(again), QString::fromUtf8(largest));
        }
    }
}

namespace {

using FractionBox = Box<FractionForm>;

// Builds one Box per amount box of the fraction form: seven named boxes, then one per quota.
std::vector<FractionBox> fractionBoxes()
{
    // text runs the optional before step, such as choosing individual insurance, then writes the
    // box.
    const auto text = [](std::function<QString&(FractionForm&)> box, std::function<void(FractionForm&)> before = {}) {
        return [box, before](FractionForm& f, const QString& t) {
            if (before)
                before(f);
            box(f) = t;
        };
    };
    // Adapts a const-reference getter to the by-value QString that Box::get returns.
    const auto read = [](std::function<const QString&(const FractionForm&)> box) {
        return [box](const FractionForm& f) { return box(f); };
    };
    std::vector<FractionBox> boxes = {
        {"per-mille", QStringLiteral("Permilagem"), text([](FractionForm& f) -> QString& { return f.permilagem; }),
         read([](const FractionForm& f) -> const QString& { return f.permilagem; }),
         [](QString& t) {
             // A second output that checkPermilagem fills; it is not used here.
             QString votos;
             return !FractionRecord::checkPermilagem(t, votos);
         },
         QStringLiteral("999,9999"), Money::fromRaw(9999999)},
        {"auxiliary key 1", QStringLiteral("PermilagemAux1"),
         text([](FractionForm& f) -> QString& { return f.permilagemAux1; }),
         read([](const FractionForm& f) -> const QString& { return f.permilagemAux1; }), {},
         QStringLiteral("9999999,9999"), Money::fromRaw(99999999999)},
        {"auxiliary key 2", QStringLiteral("PermilagemAux2"),
         text([](FractionForm& f) -> QString& { return f.permilagemAux2; }),
         read([](const FractionForm& f) -> const QString& { return f.permilagemAux2; }), {},
         QStringLiteral("9999999,9999"), Money::fromRaw(99999999999)},
        {"area", QStringLiteral("Area"), text([](FractionForm& f) -> QString& { return f.area; }),
         read([](const FractionForm& f) -> const QString& { return f.area; }),
         [](QString& t) { return !FractionRecord::checkArea(t); }, QStringLiteral("99999999,9999"),
         Money::fromRaw(999999999999)},
        {"optional capital", QStringLiteral("CapitalPagar"), text([](FractionForm& f) -> QString& { return f.capPagar; }),
         read([](const FractionForm& f) -> const QString& { return f.capPagar; }),
         [](QString& t) { return !FractionRecord::checkCapPagar(t); }, QStringLiteral("9999999999,99"),
         Money::fromCents(999999999999)},
        {"individual capital", QStringLiteral("CapitalIndivid"),
         text([](FractionForm& f) -> QString& { return f.capitalIndivid; },
              [](FractionForm& f) { f.seguro = Individual; }),
         read([](const FractionForm& f) -> const QString& { return f.capitalIndivid; }),
         [](QString& t) { return !FractionRecord::checkCapitalIndivid(t); }, QStringLiteral("9999999,99"),
         Money::fromCents(999999999)},
        {"premium", QStringLiteral("PremioSeguroIndividual"),
         text([](FractionForm& f) -> QString& { return f.premio; }, [](FractionForm& f) { f.seguro = Individual; }),
         read([](const FractionForm& f) -> const QString& { return f.premio; }),
         [](QString& t) { return !FractionRecord::checkPremio(t); }, QStringLiteral("9999999,9999"),
         Money::fromRaw(99999999999)},
    };
    // Quota 0 maps to QuotaOrc and quota 1 to QuotaFR; every later quota maps to QuotaSeg. The
    // quota's update mode is set to Manual before its text is written.
    for (int q = 0; q < kQuotaCount; ++q)
        boxes.push_back({"quota " + std::to_string(q), QString::fromLatin1(q == 0 ? "QuotaOrc" : q == 1 ? "QuotaFR" : "QuotaSeg"),
                         text([q](FractionForm& f) -> QString& { return f.quota[std::size_t(q)]; },
                              [q](FractionForm& f) { f.actualizacao[std::size_t(q)] = Manual; }),
                         read([q](const FractionForm& f) -> const QString& { return f.quota[std::size_t(q)]; }),
                         [q](QString& t) { return !FractionRecord::checkQuota(t, Quota(q)); },
                         QStringLiteral("9999999999,99"), Money::fromCents(999999999999)});
    return boxes;
}

} // namespace

TEST_P(AmountBoxesTest, FractionBoxesRefuseWhatMoneyCannotHoldAndKeepTheirLargestValue)
{
    // The condominium, zone and payer give the fraction the keys it refers to.
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Um"), QStringLiteral("1"));
    const std::int64_t zone = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco"));
    const std::int64_t owner = test::addPayer(db(), QStringLiteral("Ana"));
    FractionForm f = FractionRecord::cleared();
    f.codigo = QStringLiteral("1A");
    f.nome = QStringLiteral("Primeiro");
    f.zona = {zone, QStringLiteral("Bloco")};
    f.proprietario = {owner, QStringLiteral("Ana")};
    // Per-mille, area, capital and a date are filled, so each of them holds a stored value before
    // any box is tried.
    f.permilagem = QStringLiteral("125,5");
    f.area = QStringLiteral("80");
    f.capPagar = QStringLiteral("1000");
    f.dtInicioContenc = QStringLiteral("02-05-2023");
    // The new fraction must pass validation before it is inserted.
    ASSERT_FALSE(FractionRecord::validate(db(), QStringLiteral("A1"), Mode::Insert, f));
    ASSERT_TRUE(FractionRecord::save(session(), QStringLiteral("A1"), Mode::Insert, f).isDone());
    // Re-reads fraction 1A of A1 each time it is called.
    const auto read = [this] { return *FractionRecord::read(db(), QStringLiteral("A1"), QStringLiteral("1A")); };

    for (const FractionBox& box : fractionBoxes()) {
        // Re-read for each box, because the previous box's largest save changed the row.
        const db::Row before = read();
        for (const char* typed : kRefused) {
            const std::string what = box.name + " \"" + typed + "\"";
            if (box.leave) {
                QString left = QString::fromUtf8(typed);
                EXPECT_FALSE(box.leave(left)) << what << ": refused at the box";
            }
            FractionForm g = FractionRecord::show(db(), before);
            box.set(g, QString::fromUtf8(typed));
            const FractionForm unchecked = g;
            // Any refusal counts here, unlike the condominium test, which requires ValorInvalido.
            EXPECT_NE(FractionRecord::validate(db(), QStringLiteral("A1"), Mode::Alter, g).textId, 0) << what;
            // The unchecked copy, taken before validate, must make the save throw.
            EXPECT_ANY_THROW(FractionRecord::save(session(), QStringLiteral("A1"), Mode::Alter, unchecked)) << what;
            expectSameRow(before, read(), what);
        }
        // The largest text must pass validation, be saved, be stored as largestValue and show back
        // unchanged.
        FractionForm g = FractionRecord::show(db(), before);
        box.set(g, box.largest);
        ASSERT_FALSE(FractionRecord::validate(db(), QStringLiteral("A1"), Mode::Alter, g)) << box.name;
        ASSERT_TRUE(FractionRecord::save(session(), QStringLiteral("A1"), Mode::Alter, g).isDone()) << box.name;
        const db::Row saved = read();
        EXPECT_EQ(saved.money(box.column), box.largestValue) << box.name;
        EXPECT_EQ(box.get(FractionRecord::show(db(), saved)), box.largest) << box.name;
    }

    // Dates: a digit missing is refused, never stored as Null; a pasted
    // non-ASCII digit is no number.
    for (const char* typed : {"1_-01-2024", "1-11 -2024"}) {
        // The box's date check refuses a missing digit and a blank.
        EXPECT_EQ(FractionRecord::checkDate(QString::fromUtf8(typed), FractionField::DtInicioContenc).textId,
                  txt::DataInvalida);
        FractionForm g = FractionRecord::show(db(), read());
        g.dtInicioContenc = QString::fromUtf8(typed);
        // The row is snapshotted now, because the box loop above has changed it since it was
        // inserted.
        const db::Row now = read();
        EXPECT_EQ(FractionRecord::validate(db(), QStringLiteral("A1"), Mode::Alter, g).textId, txt::DataInvalida);
        // A save that skips validation throws instead of storing the date as Null.
        EXPECT_ANY_THROW(FractionRecord::save(session(), QStringLiteral("A1"), Mode::Alter, g)) << typed;
        expectSameRow(now, read(), typed);
    }
    // A pasted full-width five is not a number to the quota check either.
    QString quota = QStringLiteral("\uFF15");
    EXPECT_EQ(FractionRecord::checkQuota(quota, Quota::Orcamento).textId, txt::ValorInvalido);
}

LUMIRO_BOTH_ENGINES(AmountBoxesTest);
