// The register frame over a notice list of its own (30 notices, blocks of
// 10, two totals), on both engines: reading on demand through its filters,
// the totals of the whole filter, the record reopened on its row, the
// commands by the rights and the record window, and the date boxes' checks.
#include "core/ListColumns.h"
#include "core/TextIds.h"
#include "core/ui/ListGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/RecordWindow.h"
#include "core/ui/RegisterFilters.h"
#include "core/ui/RegisterWindow.h"
#include "core/ui/WindowRegistry.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using lists::Cell;
using ui::DateRangeFilter;

namespace {

const lists::Columns& registerTable()
{
    static const lists::Columns table{
        .from = QStringLiteral("TAviso"),
        .key = {QStringLiteral("CodAviso")},
        .columns = {{.select = QStringLiteral("CodAviso"), .cell = Cell::Integer},
                    {.caption = txt::Aviso, .width = 50, .select = QStringLiteral("NAviso"), .cell = Cell::Integer,
                     .order = {QStringLiteral("NAviso")}},
                    {.caption = txt::Data, .width = 80, .select = QStringLiteral("DtEmissao"), .cell = Cell::Date,
                     .order = {QStringLiteral("DtEmissao")}},
                    {.caption = txt::Valor, .width = 70, .select = QStringLiteral("Valor"), .cell = Cell::Amount,
                     .total = true},
                    {.caption = txt::EmDebito, .width = 70, .select = QStringLiteral("Debito"), .cell = Cell::Amount,
                     .total = true}},
        .sortColumn = 1,
    };
    return table;
}

const QString kRecord = QStringLiteral("frmAviso");

// A record window that shows nothing.
class BlankRecord : public ui::RecordWindow {
public:
    BlankRecord(Session& session, records::Mode mode)
        : RecordWindow(session, mode, {.objectName = kRecord})
    {
    }

protected:
    bool showKey(const QString&) override { return true; }
    void clearForm() override {}
};

// Notices by issue date; a check of its own before the dates, which a test
// may make refuse; the notices up to a number picked; a query a test may
// break.
class NoticeRegister : public ui::RegisterWindow {
public:
    NoticeRegister(Session& session, ui::WindowRegistry* registry, std::optional<rights::RightsRow> rights,
                   DateRangeFilter::Check check = DateRangeFilter::Check::Dates,
                   ReadFailure failure = ReadFailure::Reported)
        : RegisterWindow(session, registry,
                         {.objectName = QStringLiteral("frmAvisos"), .caption = txt::Avisos, .table = &registerTable(),
                          .blockSize = 10, .location = QStringLiteral("1"), .readFailure = failure})
    {
        commands = addToolbar(QStringLiteral("Manutencao"), {txt::Inserir, txt::Alterar, txt::Eliminar},
                              {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar")});
        enableRecordCommands(commands, rights, kRecord);
        addFilterFrame(QStringLiteral("fraFiltros"));
        addCheck([this] {
            checked << QStringLiteral("own");
            return accepts;
        });
        dates = addFilter(std::make_unique<DateRangeFilter>(
            this, DateRangeFilter::Options{.firstLabel = txt::De_10676, .lastLabel = txt::A, .check = check}));
        upTo = addPick(QStringLiteral("cmbAte"), 0, {Qt::Key_Delete});
        upTo->setRows(std::vector<std::pair<int, QString>>{{5, QStringLiteral("5")}, {10, QStringLiteral("10")}});
        addTotals({txt::Total}, {QStringLiteral("LBValor"), QStringLiteral("LBTotDebito")});
    }
    void later(std::function<void()> work) { afterFirstScreen(std::move(work)); }
    // The grid's rows open in a bare record window.
    ui::RecordOpener* opensRecords()
    {
        return addRecordOpener({.grid = grid(), .create = [this](records::Mode mode, const QStringList&, const QString&) {
                                    return new BlankRecord(session_, mode);
                                }});
    }
    void reset() { resetFilters(); }

    // The record of the current row, altered; the list read again with it
    // current.
    void alter()
    {
        const QString key = grid()->currentKey();
        openRecord({.window = kRecord, .mode = QStringLiteral("alterar"), .arguments = key, .keepKey = key});
    }

    std::vector<QAction*> commands;
    DateRangeFilter* dates = nullptr;
    ui::PickFilter* upTo = nullptr;
    bool broken = false;
    mutable QStringList checked; // the filter's check and the query, in the order asked
    bool accepts = true;

protected:
    lists::ListQuery query() const override
    {
        checked << QStringLiteral("query");
        lists::ListQuery q = registerTable().query();
        if (dates->first().isValid())
            q.where(QStringLiteral("DtEmissao >= ?"), {dates->first()});
        if (dates->last().isValid())
            q.where(QStringLiteral("DtEmissao <= ?"), {dates->last()});
        if (upTo->key().isValid())
            q.where(QStringLiteral("NAviso <= ?"), {upTo->key().toInt()});
        if (broken)
            q.where(QStringLiteral("NoSuchColumn = ?"), {1});
        return q;
    }
};

class RegisterWindowTest : public test::EngineTest {
protected:
    void seed() override
    {
        // Notice n (1..30) of day n of April 2024, value n euros, debit n cents.
        db::Transaction tx(db());
        for (int n = 1; n <= 30; ++n)
            keys_ << QString::number(
                db().insert(QStringLiteral("INSERT INTO TAviso (NAviso, DtEmissao, Valor, Debito) VALUES (?, ?, ?, ?)"),
                            {n, QDate(2024, 4, n), Money::fromCents(100 * n), Money::fromCents(n)},
                            QStringLiteral("CodAviso")));
        tx.commit();
    }
    static QString label(QWidget* w, const char* name) { return test::child<QLabel>(w, name)->text(); }

    QStringList keys_;
};
LUMIRO_BOTH_ENGINES(RegisterWindowTest);

} // namespace

TEST_P(RegisterWindowTest, TheListIsReadOnDemandThroughItsFiltersWithTheTotalsOfTheWholeFilter)
{
    NoticeRegister w(session(), nullptr, rights::RightsRow{true, true, true, true});
    EXPECT_EQ(w.grid()->rowCount(), 0) << "nothing read at opening";
    EXPECT_EQ(label(&w, "LBValor"), QStringLiteral("0,00"));

    ASSERT_TRUE(w.readList());
    EXPECT_EQ(w.checked, (QStringList{QStringLiteral("own"), QStringLiteral("query")})) << "the filters, then the list";
    EXPECT_EQ(w.grid()->rowCount(), 10) << "one block";
    EXPECT_EQ(label(&w, "LBValor"), QString()) << "the totals follow the first screen";
    test::settle();
    EXPECT_EQ(label(&w, "LBValor"), QStringLiteral("465,00")) << "every notice, not the block read";
    EXPECT_EQ(label(&w, "LBTotDebito"), QStringLiteral("4,65"));

    // A refusing filter: no read, the rows and totals shown stay.
    w.checked.clear();
    w.accepts = false;
    w.dates->firstBox()->setMaskedText(QStringLiteral("11-04-2024"));
    EXPECT_FALSE(w.readList());
    EXPECT_EQ(w.checked, QStringList{QStringLiteral("own")});
    EXPECT_EQ(label(&w, "LBValor"), QStringLiteral("465,00"));

    // The range read: days 11 to 20; the current row kept while listed.
    w.accepts = true;
    w.dates->lastBox()->setMaskedText(QStringLiteral("20-04-2024"));
    ASSERT_TRUE(w.readList());
    EXPECT_EQ(w.grid()->rowCount(), 10);
    EXPECT_EQ(w.grid()->keyAt(0), keys_[10]);
    test::settle();
    EXPECT_EQ(label(&w, "LBValor"), QStringLiteral("155,00"));
    w.grid()->selectRow(4);
    ASSERT_TRUE(w.readList());
    EXPECT_EQ(w.grid()->currentKey(), keys_[14]);

    // Emptied: the totals with it.
    w.grid()->clear();
    EXPECT_EQ(label(&w, "LBValor"), QStringLiteral("0,00"));
    EXPECT_EQ(label(&w, "LBTotDebito"), QStringLiteral("0,00"));
}

TEST_P(RegisterWindowTest, AClosedRecordLeavesItsRowCurrentAndTheCommandsFollowTheRightsAndTheRecordWindow)
{
    ui::WindowRegistry registry;
    QString opened;
    registry.add(kRecord, [&](const ui::WindowRequest& r) -> QWidget* {
        // The record alters its notice's value and closes.
        opened = std::any_cast<QString>(r.arguments);
        db().exec(QStringLiteral("UPDATE TAviso SET Valor = ? WHERE CodAviso = ?"),
                  {Money::fromCents(100000), opened.toLongLong()});
        auto* d = new QDialog(r.parent);
        d->setObjectName(QStringLiteral("standIn"));
        test::whenModalWindow([](QWidget* w) { return w->objectName() == QLatin1String("standIn"); },
                              [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        return d;
    });
    NoticeRegister w(session(), &registry,
                     rights::RightsRow{.consultar = true, .alterar = true, .inserir = false, .eliminar = true});
    ASSERT_TRUE(test::activate(&w));
    EXPECT_EQ(QList<bool>({w.commands[0]->isEnabled(), w.commands[1]->isEnabled(), w.commands[2]->isEnabled()}),
              (QList<bool>{false, true, true}))
        << "insert, alter and delete by the rights row";

    ASSERT_TRUE(w.readList());
    w.grid()->selectRow(25); // read on to the third block
    const QString key = w.grid()->currentKey();
    w.alter();
    EXPECT_EQ(opened, key);
    EXPECT_EQ(w.grid()->currentKey(), key) << "the record's row current again";
    test::settle();
    EXPECT_EQ(label(&w, "LBValor"), QStringLiteral("1439,00")) << "its change in the totals";

    // Without the record window the commands are off and say why.
    ui::WindowRegistry none;
    NoticeRegister without(session(), &none, rights::RightsRow{true, true, true, true});
    for (QAction* a : without.commands) {
        EXPECT_FALSE(a->isEnabled());
        EXPECT_EQ(a->toolTip(), ui::WindowRegistry::unavailableText(session().languageOffset));
    }
}

// The date boxes as they are left and as a read takes them, by the check
// each register asks for.
TEST_P(RegisterWindowTest, TheDateBoxesRefuseAsTheirCheckSays)
{
    using Check = DateRangeFilter::Check;
    const QString invalid = session().text(txt::DataInvalida);
    const QString beforeFirst = session().text(txt::DataInvalidaInferiorADataInicial_10657);
    const QString blank = ui::MaskedBox(QStringLiteral("##-##-####")).maskedText();
    struct Case {
        const char* name;
        Check check;
        const char* first;
        const char* last;
        QStringList leavingLast; // the warnings as the last box is left
        bool lastKept;           // its text stays
        bool lastLeft;           // the focus moves on
        bool reads;              // a read then lists
    };
    const Case cases[] = {
        {"a day that is not one, Dates", Check::Dates, "", "31-02-2024", {invalid}, true, false, false},
        {"a day that is not one, DatesInOrder", Check::DatesInOrder, "", "31-02-2024", {invalid}, false, true, true},
        {"a day that is not one, Pair", Check::Pair, "", "31-02-2024", {invalid}, false, true, true},
        {"the last before the first, Dates", Check::Dates, "10-04-2024", "05-04-2024", {}, true, true, true},
        {"the last before the first, DatesInOrder", Check::DatesInOrder, "10-04-2024", "05-04-2024", {beforeFirst},
         false, true, true},
        {"the last before the first, Pair", Check::Pair, "10-04-2024", "05-04-2024", {beforeFirst}, false, true, true},
        {"a day that is not one, Warns", Check::Warns, "", "31-02-2024", {invalid}, true, false, true},
        {"the last before the first, Warns", Check::Warns, "10-04-2024", "05-04-2024", {}, true, true, true},
    };
    for (const Case& c : cases) {
        NoticeRegister w(session(), nullptr, rights::RightsRow{true, true, true, true}, c.check);
        ASSERT_TRUE(test::activate(&w));
        ui::MaskedBox* first = w.dates->firstBox();
        ui::MaskedBox* last = w.dates->lastBox();
        first->setMaskedText(QString::fromLatin1(c.first));
        last->setFocus();
        last->setMaskedText(QString::fromLatin1(c.last));
        EXPECT_EQ(test::answering(int(c.leavingLast.size()), [&] {
                      first->setFocus();
                      test::settle();
                  }),
                  c.leavingLast)
            << c.name;
        EXPECT_EQ(last->maskedText(), c.lastKept ? QString::fromLatin1(c.last) : blank) << c.name;
        EXPECT_EQ(first->hasFocus(), c.lastLeft) << c.name;

        // A read after it: a box still holding no day is refused (Warns:
        // read as no limit).
        const bool stillInvalid = c.check != Check::Warns && c.lastKept
                               && QString::fromLatin1(c.last) == QStringLiteral("31-02-2024");
        bool read = false;
        EXPECT_EQ(test::answering(stillInvalid ? 1 : 0, [&] { read = w.readList(); }).size(), stillInvalid ? 1 : 0)
            << c.name;
        EXPECT_EQ(read, c.reads) << c.name;
    }
}

// A failed read keeps the rows shown and is told as the register asks: by
// the error reporter under its location, or as a warning of the failure.
TEST_P(RegisterWindowTest, AFailedReadKeepsTheRowsAndIsToldAsTheRegisterAsks)
{
    using Failure = ui::RegisterWindow::ReadFailure;
    for (const Failure failure : {Failure::Reported, Failure::Warned}) {
        NoticeRegister w(session(), nullptr, rights::RightsRow{true, true, true, true}, DateRangeFilter::Check::Dates,
                         failure);
        ASSERT_TRUE(w.readList());
        int later = 0;
        w.later([&later] { ++later; });
        w.broken = true;
        test::prompter().reset();
        bool read = true;
        const QStringList seen = test::answering(1, [&] { read = w.readList(); });
        EXPECT_FALSE(read);
        ASSERT_EQ(seen.size(), 1);
        if (failure == Failure::Reported) {
            EXPECT_TRUE(seen[0].startsWith(QStringLiteral("Erro 1, VB-"))) << seen[0].toStdString();
            EXPECT_EQ(test::prompter().shown().back().kind, MessageKind::Error);
        } else {
            EXPECT_TRUE(seen[0].startsWith(session().text(txt::OcorreuUmErroNaAplicacao_11587) + QLatin1Char('\n')))
                << seen[0].toStdString();
            EXPECT_EQ(test::prompter().shown().back().kind, MessageKind::Warning);
        }
        EXPECT_EQ(w.grid()->rowCount(), 10) << "the rows shown stay";
        test::settle();
        EXPECT_EQ(later, 0) << "work waiting for the screen is dropped by the next read";
    }
}

// A pick: nothing chosen at first, its row's key once chosen, unchosen by
// its key and by a reset.
TEST_P(RegisterWindowTest, APickFiltersByItsRowUntilUnchosen)
{
    NoticeRegister w(session(), nullptr, rights::RightsRow{true, true, true, true});
    ASSERT_TRUE(test::activate(&w));
    QComboBox* box = w.upTo->box();
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_FALSE(w.upTo->key().isValid());
    box->setCurrentIndex(0);
    ASSERT_TRUE(w.readList());
    EXPECT_EQ(w.grid()->rowCount(), 5);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_FALSE(w.upTo->key().isValid());
    ASSERT_TRUE(w.readList());
    EXPECT_EQ(w.grid()->rowCount(), 10) << "one block of every notice";
    box->setCurrentIndex(1);
    w.reset();
    EXPECT_EQ(box->currentIndex(), -1);
}

// The register cannot close while the record it opened is open.
TEST_P(RegisterWindowTest, TheRegisterStaysOpenWhileItsRecordIs)
{
    NoticeRegister w(session(), nullptr, rights::RightsRow{true, true, true, true});
    ui::RecordOpener* opener = w.opensRecords();
    ASSERT_TRUE(test::activate(&w));
    ASSERT_TRUE(w.readList());
    opener->open(records::Mode::Consult);
    ASSERT_TRUE(opener->record());
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    opener->record()->close();
    test::settle();
    ASSERT_FALSE(opener->record());
    EXPECT_TRUE(w.close());
}
