// A notice kept by hand through the ledger, as a new user would: entered,
// found, altered, printed, its receipts listed and deleted, each mode opened
// from the ledger's commands.
#include "ReceivingWindowFixture.h"

#include "receivables/ui/DocumentPrintDialog.h"
#include "receivables/ui/NoticeLedgerWindow.h"
#include "receivables/ui/NoticeRecordWindow.h"

#include "core/ui/ListGrid.h"
#include "support/ReportTest.h"

#include <QAction>
#include <QToolBar>

using namespace lumiro;
using lumiro::receivables::ui::NoticeLedgerWindow;
using lumiro::receivables::ui::NoticeReceiptsDialog;
using lumiro::receivables::ui::NoticeRecordWindow;
using lumiro::test::typeAndEnter;

namespace {

// Drives the notice record window through the notices ledger's commands and checks both the stored
// TAviso rows and what the ledger lists afterwards. The fixture seeds condominium A with rights, a
// 2024 budget and one processing, opens the ledger through the registry, and arms whenRecord
// before each ledger command, because the record opens modally and the callback is the only chance
// to act inside it. listed and stored reduce the grid and the table to the same sorted "number
// value" strings, so a refresh can be checked by equality and a skipped refresh by inequality.
class NoticeRecordWindowTest : public test::receiving::ReceivingWindowTest {
protected:
    // Adds the data the record needs on top of the base seed: full rights on Aviso for U1, a 2024
    // budget, one processing that cmbProcessamento offers first, and the setup row.
    void seed() override
    {
        ReceivingWindowTest::seed();
        test::setRights(db(), QStringLiteral("U1"), QStringLiteral("Aviso"), 1, 1, 1, 1);
        test::budget2024(db(), QStringLiteral("A"));
        // The processing's key is kept in quotas, so the first test can check that a saved notice
        // carries it as CodProc.
        quotas = test::RowBuilder(QStringLiteral("TProcessamento"))
                     .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
                     .set(QStringLiteral("Descricao"), QStringLiteral("Quotas 2024"))
                     .set(QStringLiteral("Exercicio"), QStringLiteral("2024"))
                     .set(QStringLiteral("TipoProc"), QStringLiteral("E"))
                     .insert(db(), QStringLiteral("CodProcessamento"));
        SetupRow::write(db(), {{QStringLiteral("NViasAvisos"), 1}, {QStringLiteral("AgruparAviso"), false}});
        // Clears anything printed or previewed while seeding, so printed().size() later counts
        // only this test's print.
        test::presenter().reset();
    }
    NoticeLedgerWindow* openLedger()
    {
        lumiro::ui::WindowRequest r;
        r.session = &session();
        r.rights = rights::RightsRow{true, true, true, true};
        // The ledger is opened by its menu name through the registry, as the menu does; ledger_
        // owns it so it lives until the fixture ends.
        ledger_.reset(qobject_cast<NoticeLedgerWindow*>(registry_.openModeless(QStringLiteral("frmAvisos"), r)));
        EXPECT_TRUE(ledger_);
        if (ledger_) {
            EXPECT_TRUE(test::activate(ledger_.get()));
        }
        return ledger_.get();
    }
    // Runs `act` on the notice record as it opens, then closes it.
    static void whenRecord(std::function<void(NoticeRecordWindow*)> act)
    {
        // Only a NoticeRecordWindow matches, so message boxes and the print dialog opened
        // meanwhile are left to their own handlers.
        test::whenModalWindow([](QWidget* w) { return qobject_cast<NoticeRecordWindow*>(w) != nullptr; },
                              [act = std::move(act)](QWidget* w) {
                                  auto* r = static_cast<NoticeRecordWindow*>(w);
                                  act(r);
                                  // Saving in alter mode closes the record by itself, so the close
                                  // is only sent when it is still shown.
                                  if (r->isVisible())
                                      r->close();
                              });
    }
    // The ledger's row of notice number `n`, made current.
    static void choose(NoticeLedgerWindow* l, int n)
    {
        // Searches only the rows the grid already holds; ADD_FAILURE does not stop the test, and
        // the selection is left as it was.
        for (int row = 0; row < l->grid()->rowCount(); ++row)
            if (l->grid()->text(row, receivables::LedgerNumero) == QString::number(n)) {
                l->grid()->selectRow(row);
                return;
            }
        ADD_FAILURE() << "notice " << n << " is not listed";
    }
    // Dereferences without a check, so it may only be called while notice number 1 exists.
    db::Row notice1() { return *db().queryOne(QStringLiteral("SELECT * FROM TAviso WHERE NAviso = 1")); }
    // Answers yes to the ledger's question once the record has closed.
    static void refreshes(QStringList* seen) { test::answerMessageBoxes(seen, {QStringLiteral("Sim")}); }
    // Enters a notice of fraction 1's owner worth `valor` and saves it.
    void enter(NoticeRecordWindow* w, const QString& valor)
    {
        // Index 0 in each box: the first fraction, its first payer and the seeded processing.
        pick(box(w, "cmbFraccao"), 0);
        pick(box(w, "cmbPagador"), 0);
        test::child<lumiro::ui::MaskedBox>(w, "mkbDtEmissao")->setMaskedText(QStringLiteral("01-03-2024"));
        test::child<lumiro::ui::MaskedBox>(w, "MkbDtVenc")->setMaskedText(QStringLiteral("10-03-2024"));
        pick(box(w, "cmbProcessamento"), 0);
        line(w, "txtValor")->setText(valor);
        // One empty answer dismisses the "Aviso criado" message that a successful save shows.
        test::answerMessageBoxes(nullptr, {QString()});
        w->save();
        test::prompter().disarm();
    }
    // The ledger's rows as "number value", and the stored notices it should
    // list (condominium A, still owing), in the same form.
    static QStringList listed(NoticeLedgerWindow* l)
    {
        QStringList rows;
        for (int row = 0; row < l->grid()->rowCount(); ++row)
            rows << l->grid()->text(row, receivables::LedgerNumero) + QLatin1Char(' ')
                        + l->grid()->text(row, receivables::LedgerValor);
        // Sorted, so the order the grid shows does not matter when compared with stored().
        rows.sort();
        return rows;
    }
    QStringList stored()
    {
        QStringList rows;
        // Same filter the ledger shows by default: condominium A, debit not zero.
        db().forEach(QStringLiteral("SELECT NAviso, Valor FROM TAviso WHERE CodCondominio = 'A' AND Debito <> 0"), {},
                     [&](const db::Row& r) {
                         // A notice with no number gives an empty number part, which the grid's
                         // text for that row is then expected to match.
                         rows << (r.isNull(u"NAviso") ? QString() : QString::number(r.integer(u"NAviso")))
                                     + QLatin1Char(' ') + r.money(u"Valor").format(2, false);
                         return true;
                     });
        rows.sort();
        return rows;
    }

    std::int64_t quotas = 0;
    std::unique_ptr<NoticeLedgerWindow> ledger_;
};

} // namespace

TEST_P(NoticeRecordWindowTest, AHandMadeNoticeEnteredFoundAlteredPrintedAndDeleted)
{
    NoticeLedgerWindow* l = openLedger();
    ASSERT_TRUE(l);
    // Inserting needs no row chosen, only the insert right from the request.
    ASSERT_TRUE(l->command(NoticeLedgerWindow::Inserir)->isEnabled());
    typeAndEnter(box(l, "CmbCondominio"), QStringLiteral("A"));
    test::settle();
    // Index 1 of the debit choice, so the rows listed are not limited to those still owing.
    pick(box(l, "cmbdebito"), 1);

    // Entered: the tenant of fraction 1, "7.5" read as 7,50.
    QStringList seen;
    QString caption;
    whenRecord([&](NoticeRecordWindow* w) {
        caption = w->windowTitle();
        pick(box(w, "cmbFraccao"), 0);
        EXPECT_EQ(test::receiving::items(box(w, "cmbPagador")),
                  (QStringList{QStringLiteral("Rita Faria-Lopes - Proprietário"), QStringLiteral("Hugo Sá - Inquilino")}));
        // Index 1 is the tenant, as the payer list checked above shows.
        pick(box(w, "cmbPagador"), 1);
        test::child<lumiro::ui::MaskedBox>(w, "mkbDtEmissao")->setMaskedText(QStringLiteral("01-03-2024"));
        test::child<lumiro::ui::MaskedBox>(w, "MkbDtVenc")->setMaskedText(QStringLiteral("10-03-2024"));
        pick(box(w, "cmbProcessamento"), 0);
        line(w, "txtDescricao")->setText(QStringLiteral("Limpeza extra"));
        // "7,5" is stored as 7,50 in both Valor and Debito, as the checks after the trigger show.
        line(w, "txtValor")->setText(QStringLiteral("7,5"));
        test::answerMessageBoxes(&seen, {QString()});
        w->save();
        test::prompter().disarm();
        // Ready for the next.
        EXPECT_TRUE(box(w, "cmbFraccao")->currentText().isEmpty());
        // Armed inside the record, so the "Sim" answers the ledger's question asked after the
        // record closes, not the creation message.
        refreshes(&seen);
    });
    l->command(NoticeLedgerWindow::Inserir)->trigger();
    EXPECT_EQ(caption, QStringLiteral("Aviso avulso"));
    // The creation message comes first, then the ledger's question, both caught in seen.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Aviso criado com o nº 1"), QStringLiteral("Deseja actualizar a grelha?")}));
    db::Row a = notice1();
    EXPECT_EQ(a.integer(u"CodPagador"), hugo);
    EXPECT_EQ(a.money(u"Valor"), test::eur("7,5"));
    EXPECT_EQ(a.money(u"Debito"), test::eur("7,5"));
    EXPECT_EQ(a.integer(u"CodProc"), quotas);

    // Found in the ledger and altered: the value and the description.
    choose(l, 1);
    whenRecord([&](NoticeRecordWindow* w) {
        caption = w->windowTitle();
        EXPECT_EQ(box(w, "cmbPagador")->currentText(), QStringLiteral("Hugo Sá - Inquilino"));
        EXPECT_EQ(box(w, "cmbProcessamento")->currentText(), QStringLiteral("Quotas 2024"));
        // Recibos stays disabled for a notice with no receipts.
        EXPECT_FALSE(w->command(NoticeRecordWindow::Recibos)->isEnabled());
        line(w, "txtValor")->setText(QStringLiteral("9"));
        refreshes(nullptr);
        w->save();
        // Unlike insert mode, which clears the form for the next notice and stays open.
        EXPECT_FALSE(w->isVisible()); // altered, it closes
    });
    l->command(NoticeLedgerWindow::Alterar)->trigger();
    EXPECT_EQ(caption, QStringLiteral("Alterar aviso"));
    a = notice1();
    EXPECT_EQ(a.money(u"Valor"), test::eur("9"));
    EXPECT_EQ(a.money(u"Debito"), test::eur("9"));
    // After the refresh, the current row is still notice 1.
    EXPECT_EQ(l->grid()->text(l->grid()->currentRow(), receivables::LedgerNumero), QStringLiteral("1"));

    // Consulted by double click and printed.
    whenRecord([&](NoticeRecordWindow* w) {
        caption = w->windowTitle();
        EXPECT_FALSE(line(w, "txtValor")->isEnabled());
        test::whenModal<receivables::ui::DocumentPrintDialog>(
            [](receivables::ui::DocumentPrintDialog* d) { test::child<QPushButton>(d, "btnImprimir")->click(); });
        w->command(NoticeRecordWindow::Imprimir)->trigger();
    });
    // A double click opens the record in consult mode, where the value cannot be edited.
    emit l->grid()->rowActivated(l->grid()->currentRow());
    EXPECT_EQ(caption, QStringLiteral("Consultar aviso"));
    ASSERT_EQ(test::presenter().printed().size(), 1u);
    EXPECT_EQ(test::presenter().printed().front().values.findList(QStringLiteral("avisos"))->front().text(
                  QStringLiteral("NAviso")),
              QStringLiteral("1"));

    // Deleted: the counter back to 0.
    seen.clear();
    whenRecord([&](NoticeRecordWindow* w) {
        caption = w->windowTitle();
        test::answerMessageBoxes(&seen, {QString()});
        w->remove();
        test::prompter().disarm();
    });
    l->command(NoticeLedgerWindow::Eliminar)->trigger();
    EXPECT_EQ(caption, QStringLiteral("Eliminar aviso"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("Aviso eliminado!")});
    EXPECT_FALSE(db().queryOne(QStringLiteral("SELECT CodAviso FROM TAviso WHERE NAviso = 1")).has_value());
    // Deleting the only notice brings condominium A's counter back from 1 to 0.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NAviso FROM TContador WHERE CodCondominio = 'A'")).toInt(), 0);
}

// "Recibos" and "Imprimir" lead the record's toolbar. Closed after inserting
// or altering, the record leaves the ledger's list as it was unless the user
// wants it refreshed; after a deletion the list is refreshed unasked, and a
// consultation asks nothing.
TEST_P(NoticeRecordWindowTest, TheLedgerIsRefreshedAfterAChangeOnlyWhenTheUserSaysSo)
{
    NoticeLedgerWindow* l = openLedger();
    ASSERT_TRUE(l);
    typeAndEnter(box(l, "CmbCondominio"), QStringLiteral("A"));
    test::settle();
    l->verCommand()->trigger();
    ASSERT_EQ(listed(l), stored());

    // A first Inserir only reads the toolbar's actions and closes at once; "Não" answers any
    // question the ledger asks then, and nothing is saved.
    QStringList toolbar;
    whenRecord([&](NoticeRecordWindow* w) {
        for (const QAction* a : w->maintenance()->actions())
            toolbar << a->objectName();
        w->close();
    });
    test::answerMessageBoxes(nullptr, {QStringLiteral("Não")});
    l->command(NoticeLedgerWindow::Inserir)->trigger();
    test::prompter().disarm();
    EXPECT_EQ(toolbar, (QStringList{QStringLiteral("Recibos"), QStringLiteral("Imprimir"), QStringLiteral("Gravar"),
                                    QStringLiteral("Eliminar"), QStringLiteral("Limpar")}));

    // Each case opens one mode; answer is what the ledger's question gets, and refreshed says
    // whether the grid must then match the table.
    const struct {
        records::Mode mode;
        const char* valor;  // inserted, or notice 2's new value
        const char* answer; // to the question; none: no question expected
        bool refreshed;
    } cases[] = {
        {records::Mode::Insert, "12", "Não", false},  {records::Mode::Insert, "13", "Sim", true},
        {records::Mode::Alter, "20", "Não", false},   {records::Mode::Alter, "30", "Sim", true},
        {records::Mode::Delete, nullptr, nullptr, true}, {records::Mode::Consult, nullptr, nullptr, true},
    };
    // The cases share the table and the ledger, in order: the inserts make notices 1 and 2, the
    // alters change notice 2, the delete removes it and the consult opens notice 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(records::modeName(c.mode).toStdString() + " " + (c.answer ? c.answer : "-"));
        QStringList seen;
        whenRecord([&](NoticeRecordWindow* w) {
            if (c.mode == records::Mode::Insert) {
                enter(w, QString::fromLatin1(c.valor));
            } else if (c.mode == records::Mode::Alter) {
                line(w, "txtValor")->setText(QString::fromLatin1(c.valor));
                w->save();
            } else if (c.mode == records::Mode::Delete) {
                test::answerMessageBoxes(nullptr, {QString()});
                w->remove();
                test::prompter().disarm();
            }
            // Armed after the record's own work, so it only catches the question the ledger asks
            // once the record is closed.
            if (c.answer)
                test::answerMessageBoxes(&seen, {QString::fromLatin1(c.answer)});
        });
        if (c.mode == records::Mode::Insert) {
            l->command(NoticeLedgerWindow::Inserir)->trigger();
        } else {
            // Consult opens notice 1, alter and delete open notice 2, the one inserted second.
            choose(l, c.mode == records::Mode::Consult ? 1 : 2);
            if (c.mode == records::Mode::Consult)
                emit l->grid()->rowActivated(l->grid()->currentRow());
            else
                l->command(c.mode == records::Mode::Alter ? NoticeLedgerWindow::Alterar : NoticeLedgerWindow::Eliminar)
                    ->trigger();
        }
        test::prompter().disarm();
        // Delete and consult expect no question at all; seen staying empty proves none was asked.
        EXPECT_EQ(seen, c.answer ? QStringList{QStringLiteral("Deseja actualizar a grelha?")} : QStringList());
        if (c.refreshed) {
            EXPECT_EQ(listed(l), stored());
        } else {
            // With "Não" the grid keeps the old rows: the new notice is missing, or notice 2 still
            // shows its earlier value.
            EXPECT_NE(listed(l), stored());
        }
    }
    // Notice 2 was the one altered and deleted.
    EXPECT_EQ(notice1().money(u"Valor"), test::eur("12"));
}

TEST_P(NoticeRecordWindowTest, APaidNoticeShowsItsReceiptsAndChangesOnlyItsDescription)
{
    // A notice of 30 with 10 still owing: the two receipts below add up to the 20 paid, 15 plus 5.
    const std::int64_t a = notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "30");
    db().exec(QStringLiteral("UPDATE TAviso SET NAviso = 1, CodProc = ?, Debito = ? WHERE CodAviso = ?"),
              {quotas, test::eur("10"), a});
    // Receipt 8 is added before receipt 5, so their order in the dialog comes from the sort, not
    // from insertion.
    for (const auto& [n, data, valor] : {std::tuple{8, QDate(2024, 3, 2), "15"}, std::tuple{5, QDate(2024, 2, 1), "5"}}) {
        const std::int64_t r = test::addReceipt(db(), QStringLiteral("A"), {.data = data,
                                                                            .numero = n,
                                                                            .valor = test::eur(valor)});
        // Each receipt line ties the receipt to the notice with document type 'A' and the amount
        // paid.
        db().exec(QStringLiteral("INSERT INTO TLinhasRecibo (CodRecibo, CodDoc, TipoDoc, Valor) VALUES (?, ?, 'A', ?)"),
                  {r, a, test::eur(valor)});
    }
    NoticeLedgerWindow* l = openLedger();
    ASSERT_TRUE(l);
    typeAndEnter(box(l, "CmbCondominio"), QStringLiteral("A"));
    test::settle();
    l->verCommand()->trigger();
    choose(l, 1);
    QStringList receipts;
    QStringList seen;
    whenRecord([&](NoticeRecordWindow* w) {
        // With receipts present, the status label says so and only the description stays editable.
        EXPECT_EQ(test::child<QLabel>(w, "Barra0")->text(), QStringLiteral("Existem recebimentos deste aviso!"));
        EXPECT_FALSE(line(w, "txtValor")->isEnabled());
        EXPECT_TRUE(line(w, "txtDescricao")->isEnabled());
        test::whenModal<NoticeReceiptsDialog>([&](NoticeReceiptsDialog* d) {
            // Sorting by column 1, the receipt number, lists receipt 5 before receipt 8.
            emit d->grid()->sortRequested(1);
            for (int row = 0; row < d->grid()->rowCount(); ++row)
                receipts << d->grid()->text(row, 1) + QStringLiteral(" ") + d->grid()->text(row, 2) + QStringLiteral(" ")
                                + d->grid()->text(row, 3);
            d->reject();
        });
        w->command(NoticeRecordWindow::Recibos)->trigger();
        // Typed into the disabled value box; the checks below show only the description is saved.
        line(w, "txtValor")->setText(QStringLiteral("99"));
        line(w, "txtDescricao")->setText(QStringLiteral("Quota de Março"));
        refreshes(nullptr);
        w->save();
    });
    l->command(NoticeLedgerWindow::Alterar)->trigger();
    // Each line is number, date and value of one receipt, in the order the sort gave.
    EXPECT_EQ(receipts, (QStringList{QStringLiteral("5 01-02-2024 5,00"), QStringLiteral("8 02-03-2024 15,00")}));
    db::Row stored = notice1();
    EXPECT_EQ(stored.text(u"Descricao"), QStringLiteral("Quota de Março"));
    EXPECT_EQ(stored.money(u"Valor"), test::eur("30"));
    // Debit keeps the 10 seeded, so saving the description does not recompute what is owed.
    EXPECT_EQ(stored.money(u"Debito"), test::eur("10"));

    // Its deletion is refused.
    whenRecord([&](NoticeRecordWindow* w) {
        test::answerMessageBoxes(&seen, {QString()});
        w->remove();
        test::prompter().disarm();
    });
    l->command(NoticeLedgerWindow::Eliminar)->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Existem recibos com este aviso!\n Não pode ser eliminado!")});
    // The refusal leaves the notice in the table.
    EXPECT_TRUE(db().queryOne(QStringLiteral("SELECT CodAviso FROM TAviso WHERE CodAviso = ?"), {a}).has_value());
}

// Runs every test of this fixture once for each database engine the macro covers.
LUMIRO_BOTH_ENGINES(NoticeRecordWindowTest);
