// Amounts typed key by key into the real boxes of the condominium, zone and
// fraction records: a box never holds more decimals than its kind stores
// (the key beyond them is refused with the box's message), a text holding
// more is refused at the save with nothing stored changed, and what a box
// holds is stored exactly. A stored rate shows and saves again as itself.
#include "CondominiumWindowFirm.h"

#include "condominiums/CondominiumFixtures.h"
#include "condominiums/CondominiumRecord.h"
#include "condominiums/ui/CondominiumWindow.h"
#include "core/ui/WindowRegistry.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace lumiro;
using namespace lumiro::condominiums;
using namespace lumiro::condominiums::ui;
using lumiro::test::answering;
using lumiro::test::cmd;

namespace {

class TypedAmountsTest : public test::CondominiumWindowFirm {
protected:
    void seed() override
    {
        CondominiumWindowFirm::seed();
        // A condominium the record saves as it stands.
        ASSERT_TRUE(CondominiumRecord::save(session(), records::Mode::Insert,
                                            test::validForm(QStringLiteral("A1"), QStringLiteral("Jardins")))
                        .isDone());
        zone_ = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco"));
        test::addFraction(db(), QStringLiteral("A1"), {.codigo = QStringLiteral("   1"), .zona = zone_,
                                                       .permilagem = Money::fromUnits(10)});
        const std::int64_t owner =
            test::addPayer(db(), QStringLiteral("Ana"));
        const Money all = Money::fromUnits(100);
        db().exec(QStringLiteral("UPDATE TFraccao SET Nome = 'Primeiro', CodProprietario = ?, PercOrc_Prop = ?, "
                                 "PercFr_Prop = ?, PercSeg_Prop = ?, PercExtr_Prop = ? WHERE CodCondominio = 'A1'"),
                  {owner, all, all, all, all});
    }
    db::Row row(const QString& sql) { return *db().queryOne(sql); }
    // A save by `trigger` that returns the message boxes it showed.
    static std::function<QStringList()> saving(std::function<void()> trigger)
    {
        return [trigger] {
            QStringList seen;
            test::answerMessageBoxes(&seen, {QString()});
            trigger();
            test::prompter().disarm();
            return seen;
        };
    }

    // One box: typed keys never leave more than `decimals` decimals and are
    // refused with `refusal`; `pasted` is refused at the save (`save`, whose
    // refusal is `refusal` too) and leaves `stored` as it was; `exact`,
    // typed, is stored as `value`.
    void tryBox(const char* name, QLineEdit* box, int decimals, int refusal, const char* pasted,
                const std::function<QStringList()>& save, const QString& stored, const char* exact, Money value)
    {
        SCOPED_TRACE(name);
        test::expectDecimalsKept(box, decimals, texto(refusal));
        const db::Row before = row(stored);
        box->setText(QString::fromLatin1(pasted));
        EXPECT_EQ(save(), QStringList{texto(refusal)}) << pasted;
        const db::Row after = row(stored);
        for (int i = 0; i < before.size(); ++i)
            EXPECT_TRUE(before.at(i) == after.at(i)) << before.columnName(i).toStdString();
        EXPECT_TRUE(test::typeKeys(box, QString::fromLatin1(exact)).isEmpty()) << exact;
        save();
        EXPECT_EQ(row(stored).at(0).toMoney(), value) << exact;
    }

    std::int64_t zone_ = 0;
};

} // namespace

TEST_P(TypedAmountsTest, CondominiumZoneAndFractionBoxes)
{
    CondominiumWindow* rec = openRecord();
    const CondominiumControls& c = rec->controls();
    c.optPenasPec->setChecked(true);
    c.optValorFixo->setChecked(true);
    auto saveRecord = saving([&] { cmd(rec, "Gravar")->trigger(); });
    const QString condominium = QStringLiteral("SELECT %1 FROM TCondominio WHERE CodCondominio = 'A1'");
    tryBox("Valor matricial", c.valorMatricial, 2, txt::ValorInvalido, "12,34567", saveRecord,
           condominium.arg(QStringLiteral("ValorMatricial")), "12345,67", Money::fromCents(1234567));
    tryBox("Valor fixo", c.valorFixo, 2, txt::ValorInvalido, "0,00001", saveRecord,
           condominium.arg(QStringLiteral("PenasPecVFixo")), "9999999999,99", Money::fromCents(999999999999));

    // The zone's balances.
    c.zonas->selectRow(0);
    rec->structure()->zoneCommand(StructureTabs::Alterar)->trigger();
    ZoneWindow* zone = rec->structure()->zoneWindow();
    ASSERT_TRUE(zone);
    auto saveZone = saving([&] { zone->button(lumiro::ui::RecordWindow::Save)->click(); });
    for (const char* name : {"mkbSaldoInicial", "mkbSaldoInicialFR"})
        tryBox(name, test::child<QLineEdit>(zone, name), 2, txt::ValorInvalido, "-1,234", saveZone,
               QStringLiteral("SELECT %1 FROM TZona WHERE CodZona = %2")
                   .arg(QLatin1String(name) == QLatin1String("mkbSaldoInicial") ? "SaldoInicial" : "SaldoInicialFR")
                   .arg(zone_),
               "-9999999999,99", -Money::fromCents(999999999999));
    zone->close();
    test::settle();

    // The fraction's per-mille, a quota and the individual premium.
    c.fraccoes->selectRow(0);
    rec->structure()->fractionCommand(StructureTabs::Alterar)->trigger();
    FractionWindow* fraction = rec->structure()->fractionWindow();
    ASSERT_TRUE(fraction);
    auto saveFraction = saving([&] { fraction->command(lumiro::ui::RecordWindow::Save)->trigger(); });
    const QString fractionRow = QStringLiteral("SELECT %1 FROM TFraccao WHERE CodCondominio = 'A1' AND CodFraccao = '   1'");
    const FractionControls& f = fraction->controls();
    tryBox("Permilagem", f.permilagem, 4, txt::ValorInvalido, "12,34567", saveFraction,
           fractionRow.arg(QStringLiteral("Permilagem")), "999,9999", Money::fromRaw(9999999));
    tryBox("QuotaOrc", f.quota[0], 2, txt::ValorInvalido, "480,555", saveFraction,
           fractionRow.arg(QStringLiteral("QuotaOrc")), "12345,67", Money::fromCents(1234567));
    fraction->close();
}

// A rate of 100, 608 or 1234 stored in a rate box of two whole digits shows
// whole and is saved again as itself, in every rate box of the record.
TEST_P(TypedAmountsTest, StoredRatesReopenAndSaveUnchanged)
{
    for (const std::int64_t units : {100, 608, 1234}) {
        for (const char* kind : {"A", "M"}) {
            SCOPED_TRACE(std::to_string(units) + " " + kind);
            const QStringList columns{QStringLiteral("FRPerc"), QStringLiteral("txJuroMora"), QStringLiteral("txJuroComp"),
                                      QLatin1String(kind) == QLatin1String("A") ? QStringLiteral("PenasPecAnual")
                                                                               : QStringLiteral("PenasPecMes12")};
            for (const QString& column : columns)
                db().exec(QStringLiteral("UPDATE TCondominio SET %1 = ? WHERE CodCondominio = 'A1'").arg(column),
                          {Money::fromUnits(units)});
            db().exec(QStringLiteral("UPDATE TCondominio SET FR = 'P', TipoPenaliz = ? WHERE CodCondominio = 'A1'"),
                      {QString::fromLatin1(kind)});
            CondominiumWindow* rec = openRecord();
            const CondominiumControls& c = rec->controls();
            for (const lumiro::ui::MaskedBox* box : {c.frPerc, c.txJurosMora, c.txJurosComp})
                EXPECT_EQ(box->maskedText(), QString::number(units)) << box->objectName().toStdString();
            EXPECT_EQ((QLatin1String(kind) == QLatin1String("A") ? c.txAnual : c.txMes[11])->maskedText(),
                      QString::number(units));
            const QStringList seen = answering(1, [&] { cmd(rec, "Gravar")->trigger(); });
            EXPECT_EQ(seen, QStringList{QStringLiteral("Dados gravados com sucesso.")});
            const db::Row stored = *CondominiumRecord::read(db(), QStringLiteral("A1"));
            for (const QString& column : columns)
                EXPECT_EQ(stored.money(column), Money::fromUnits(units)) << column.toStdString();
            record_.reset();
            test::settle();
        }
    }
}

// Digits typed beyond a rate box's positions are refused with a message.
TEST_P(TypedAmountsTest, RateBoxesRefuseDigitsBeyondTheirMask)
{
    CondominiumWindow* rec = openRecord();
    const CondominiumControls& c = rec->controls();
    db().exec(QStringLiteral("UPDATE TCondominio SET FR = 'P' WHERE CodCondominio = 'A1'"));
    for (lumiro::ui::MaskedBox* box : {c.frPerc, c.txJurosMora, c.txJurosComp, c.txAnual, c.txMes[0]})
        test::expectDecimalsKept(box, 2, texto(txt::ValorInvalido));
}

LUMIRO_BOTH_ENGINES(TypedAmountsTest);
