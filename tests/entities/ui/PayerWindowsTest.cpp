// The payer, proxy and third-party windows driven offscreen: their menu
// commands, the fraction record's payer picker, the payer record's checks,
// e-mails and deletion, a payer's fractions, the proxy picker and the
// third-party record.
#include "EntityWindowFirm.h"

#include "condominiums/CondominiumFixtures.h"
#include "condominiums/ui/FractionWindow.h"
#include "core/WindowArguments.h"
#include "core/ui/WindowRegistry.h"
#include "entities/Payers.h"
#include "entities/ui/EntityWindowParts.h"
#include "entities/ui/EntityWindows.h"
#include "entities/ui/PayerWindows.h"
#include "entities/ui/ProxyWindows.h"
#include "entities/ui/ThirdPartyWindows.h"
#include "shell/ui/MainWindow.h"
#include "support/TestMailer.h"
#include "support/ReportTest.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace lumiro;
using lumiro::test::answering;
using lumiro::test::cmd;
using lumiro::ui::ListWindow;

namespace {

// Fixture for the payer, proxy and third-party window tests, built on EntityWindowFirm, which
// supplies db(), session(), registry_, mailer_, keep and openList as they are used below.
class PayerWindowsTest : public test::EntityWindowFirm {
protected:
    // Override of the base fixture's rightsKeys hook; the menu test later writes its own rights
    // for the first three of these keys through setRights.
    QStringList rightsKeys() const override { return {"Pagador", "Procurador", "Fornecedor", "Fraccao", "Tipo"}; }
    // Reads column c of every row in grid order, so assertions compare the order the grid shows:
    // column 1 of a grid holding Limpezas then Obras gives {"Limpezas", "Obras"}.
    static QStringList column(lumiro::ui::DataGrid* grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->text(r, c);
        return out;
    }
    // Inserts a payer through test::addPayer and returns its key; duplicate names give distinct
    // keys, which the owner picker test depends on.
    std::int64_t payer(const QString& name) { return test::addPayer(db(), name); }
    // Builds a payer record window in the given mode for one key, passing the key both as the
    // argument list and as the current code text, and hands it the test mailer so sendMail can be
    // checked.
    entities::ui::PayerWindow* payerRecord(records::Mode mode, std::int64_t key)
    {
        return keep(new entities::ui::PayerWindow(session(), &registry_, mode, {QString::number(key)},
                                                  QString::number(key), &mailer_));
    }
    // Lets pending events run, then reports whether the list has let go of its record window; used
    // after a record is closed or saved.
    bool closes(ListWindow* list)
    {
        test::settle();
        return !list->record();
    }

};

} // namespace

// whenModal's callback captures the opened list's object name and the enabled state of its first
// four commands, then closes it so the loop can go on to the next menu command.
TEST_P(PayerWindowsTest, TheMenuOpensTheThreeListsWithTheUsersRights)
{
    // The same rights row is written for all three keys under user "1", so every list is expected
    // to show the same pattern of enabled commands.
    for (const char* key : {"Pagador", "Procurador", "Fornecedor"})
        test::setRights(db(), QStringLiteral("1"), QString::fromLatin1(key), 1, 0, 1, 0);
    shell::ui::MainWindow main(session(), registry_);
    main.show();
    // Pairs each main-window command with the object name of the list window it must open.
    const struct {
        const char* command;
        const char* window;
    } lists[] = {{"Pagadores", "frmPagadores"}, {"Procuradores", "frmProcuradores"}, {"Terceiros", "frmFornecedores"}};
    for (const auto& l : lists) {
        QString opened;
        std::vector<bool> enabled;
        test::whenModal<ListWindow>([&](ListWindow* w) {
            opened = w->objectName();
            // Commands 0 to 3 are read in order; the expected pattern below is true, false, false,
            // true.
            enabled = {w->command(0)->isEnabled(), w->command(1)->isEnabled(), w->command(2)->isEnabled(),
                       w->command(3)->isEnabled()};
            w->close();
        });
        main.runCommand(QString::fromLatin1(l.command));
        EXPECT_EQ(opened, QString::fromLatin1(l.window));
        // "Ficheiro" follows no right: the print and file dialog is there.
        EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, true})) << l.command;
    }
}

TEST_P(PayerWindowsTest, TheFractionsOwnerPickerListsTheNameAndStoresThePayersKey)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Jardins"), QStringLiteral("1"));
    const std::int64_t zone = test::addZone(db(), QStringLiteral("A1"), QStringLiteral("Bloco Y"));
    // The zone's address is what the payer record later proposes, joined to the fraction's name:
    // "Rua do Sol, 5" plus " - " plus "Loja" gives "Rua do Sol, 5 - Loja".
    db().exec(QStringLiteral("UPDATE TZona SET Morada = 'Rua do Sol, 5' WHERE CodZona = ?"), {zone});
    // The fraction code is padded to four characters with spaces; the later SELECT looks it up in
    // that padded form while the window is opened with "1".
    test::addFraction(db(), QStringLiteral("A1"),
                      test::ownerPaysAll({.codigo = QStringLiteral("   1"),
                                          .zona = zone,
                                          .permilagem = Money::fromUnits(400),
                                          .nome = QStringLiteral("Loja")}));
    payer(QStringLiteral("Ana Lima"));
    // Only the second duplicate's key is kept, so the stored owner shows that the picker keeps the
    // activated row's key rather than looking up the name.
    const std::int64_t second = payer(QStringLiteral("Ana Lima"));
    // "Ana Limas" starts with the searched name but is not listed, so the owner box text " ana
    // lima " is matched trimmed and case-blind, yet whole.
    payer(QStringLiteral("Ana Limas"));
    auto* w = keep(new condominiums::ui::FractionWindow(session(), &registry_, records::Mode::Alter,
                                                        {QStringLiteral("A1"), {QStringLiteral("1")}, QStringLiteral("1")}));
    w->controls().proprietario->setEditText(QStringLiteral(" ana lima "));

    QStringList listed;
    bool toolbar = false;
    QString proposed;
    QStringList asked;
    // Runs while the picker is modal: it reads the listed names, checks the toolbar is shown,
    // inserts a payer answering "Sim" to the address question, closes that record and then
    // activates the second Ana Lima's row.
    test::whenModal<entities::ui::PayerListWindow>([&](entities::ui::PayerListWindow* list) {
        listed = column(list->grid(), 1);
        toolbar = !list->toolbar()->isHidden();
        // A payer inserted here proposes the fraction's address.
        test::answerMessageBoxes(&asked, {QStringLiteral("Sim")});
        cmd(list, "Inserir")->trigger();
        test::prompter().disarm();
        if (list->record()) {
            proposed = test::child<QPlainTextEdit>(list->record(), "txtMorada")->toPlainText();
            list->record()->close();
        }
        // settle lets the closed record's teardown run, so the list reports no record before a row
        // is activated.
        test::settle();
        EXPECT_FALSE(list->record());
        // Emitting rowActivated on the row found by key picks that payer as a user's activation
        // would.
        emit list->grid()->rowActivated(list->grid()->rowOfKey(QString::number(second)));
    });
    w->pickOwner();
    EXPECT_EQ(listed, (QStringList{"Ana Lima", "Ana Lima"}));
    EXPECT_TRUE(toolbar);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Pretende usar a morada da fracção?")});
    EXPECT_EQ(proposed, QStringLiteral("Rua do Sol, 5 - Loja"));
    // The owner box holds the picked key even though two rows share the name.
    EXPECT_EQ(w->controls().proprietario->key(), second);
    // The fraction window is enabled again once the picker has returned.
    EXPECT_TRUE(w->isEnabled());
    cmd(w, "Gravar")->trigger();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CodProprietario FROM TFraccao WHERE CodFraccao = '   1'")).toInt(), second);

    // The receiving window's picker has no toolbar.
    auto* receiving = openList<entities::ui::PayerListWindow>(QStringLiteral("frmPagadores"),
                                                              entities::ui::payerReceivingMode());
    ASSERT_TRUE(receiving);
    EXPECT_TRUE(receiving->toolbar()->isHidden());
    EXPECT_TRUE(receiving->picker());
}

TEST_P(PayerWindowsTest, TheListFiltersByCondominiumAndPrintsNothingForAnEmptyGrid)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Jardins"));
    const std::int64_t ana = payer(QStringLiteral("Ana"));
    const std::int64_t rui = payer(QStringLiteral("Rui"));
    for (const char* f : {"   1", "   2"})
        test::addFraction(db(), "A1", {.codigo = f, .nome = "F", .proprietario = ana, .inquilino = rui});
    std::optional<entities::ui::EntityPrintRequest> printed;
    QString printedMode;
    // Replaces the print window's factory so the request's arguments and mode are captured;
    // returning nullptr means no window is shown.
    registry_.add(entities::ui::entityPrintWindow(), [&](const lumiro::ui::WindowRequest& r) -> QWidget* {
        printed = r.argumentsAs<entities::ui::EntityPrintRequest>();
        printedMode = r.mode;
        return nullptr;
    });
    auto* list = openList<entities::ui::PayerListWindow>(QStringLiteral("frmPagadores"));
    ASSERT_TRUE(list);
    // The field and condition combos are set by enum value, so each combo's order must match Field
    // and Condition.
    test::child<QComboBox>(list, "cmbCampo")->setCurrentIndex(int(entities::PayerList::Field::Condominio));
    test::child<QComboBox>(list, "cmbCondicao")->setCurrentIndex(int(lists::Condition::Equal));
    test::child<QLineEdit>(list, "txtValor")->setText(QStringLiteral("A1"));
    test::child<QPushButton>(list, "cmdProcurar")->click();
    EXPECT_EQ(column(list->grid(), 1), QStringList{"Ana"});
    cmd(list, "Imprimir")->trigger();
    ASSERT_TRUE(printed);
    // The print request carries the keys of the filtered grid's rows, here Ana's alone.
    EXPECT_EQ(printed->codes, QStringList{QString::number(ana)});
    EXPECT_EQ(printed->kind, QStringLiteral("Condóminos"));
    EXPECT_EQ(printedMode, QStringLiteral("imprimir"));

    printed.reset();
    // A condominium code with no payers empties the grid; printing then shows a message and sends
    // no request.
    test::child<QLineEdit>(list, "txtValor")->setText(QStringLiteral("ZZ"));
    test::child<QPushButton>(list, "cmdProcurar")->click();
    const QStringList seen = answering(1, [&] { cmd(list, "Imprimir")->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Não existem dados para imprimir")});
    EXPECT_FALSE(printed);

    // "Fracções" of the current payer: both fractions as tenant.
    test::child<QPushButton>(list, "cmdCancelarProcura")->click();
    list->grid()->selectRow(list->grid()->rowOfKey(QString::number(rui)));
    int lines = -1;
    // Rui is tenant of both fractions: two lines come back, the first marked "I" in column 2, and
    // column 0 of the second line is empty.
    test::whenModal<entities::ui::PayerFractionsWindow>([&lines](entities::ui::PayerFractionsWindow* f) {
        lines = f->lines()->topLevelItemCount();
        EXPECT_EQ(f->lines()->topLevelItem(0)->text(2), QStringLiteral("I"));
        EXPECT_TRUE(f->lines()->topLevelItem(1)->text(0).isEmpty());
        f->close();
    });
    cmd(list, "Fraccoes")->trigger();
    EXPECT_EQ(lines, 2);
    // The list is enabled again after the fractions window closes.
    EXPECT_TRUE(list->isEnabled());
}

TEST_P(PayerWindowsTest, ThePayerRecordsChecksEMailsAndDeletion)
{
    test::addCondominium(db(), QStringLiteral("A1"), QStringLiteral("Jardins"));
    const std::int64_t ana = payer(QStringLiteral("Ana"));
    // Ana is tenant of fraction 1, which later makes her deletion refused.
    test::addFraction(db(), "A1", {.codigo = "   1", .inquilino = ana});
    auto* w = payerRecord(records::Mode::Alter, ana);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Alterar condómino"));
    // The birthday and authorisation windows are not there yet.
    EXPECT_FALSE(w->birthdayButton()->isEnabled());

    // An apostrophe or a hyphen is refused and removed.
    auto* nome = test::child<QLineEdit>(w, "txtNome");
    // The cursor goes to the end before typing, so the refused hyphen would be appended; after the
    // message the name is still "Ana".
    nome->setFocus();
    nome->end(false);
    QStringList seen = answering(1, [&] { QTest::keyClicks(nome, QStringLiteral("-")); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Carácter inválido")});
    EXPECT_EQ(nome->text(), QStringLiteral("Ana"));

    // A citizen card with placeholders in its suffix writes nothing.
    w->documentKind()->setCurrentIndex(2);
    emit w->documentKind()->activated(2);
    EXPECT_TRUE(w->documentBox()->isEnabled());
    // The suffix still holds the mask placeholders "__", so Gravar refuses and BIPagador in the
    // table stays empty.
    w->documentBox()->setMaskedText(QStringLiteral("1234567890-1-__A"));
    seen = answering(1, [&] { cmd(w, "Gravar")->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("O número do Cartão do Cidadão não está completo. Por favor insira-o correctamente.")});
    EXPECT_TRUE(db().queryOne(QStringLiteral("SELECT * FROM TPagador WHERE CodPagador = ?"), {ana})->text(u"BIPagador").isEmpty());

    // E-mails: a blank box, an address that tries to add a header.
    seen = answering(1, [&] { w->sendMail(0); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Por favor preencha o e-mail para enviar.")});
    EXPECT_TRUE(mailer_.messages.empty());
    // The surrounding spaces are trimmed, but the query part stays inside the single recipient and
    // adds no attachment.
    test::child<QLineEdit>(w, "txtEmail1")->setText(QStringLiteral(" geral@x.pt?cc=b@x.pt&attach=a.txt "));
    seen = answering(1, [&] { w->sendMail(1); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Processo concluído.")});
    ASSERT_EQ(mailer_.messages.size(), 1u);
    EXPECT_EQ(mailer_.messages[0].to, QStringList{"geral@x.pt?cc=b@x.pt&attach=a.txt"});
    EXPECT_TRUE(mailer_.messages[0].attachments.isEmpty());
    // With the mailer set to NotStarted, the same send shows two messages: the start failure, then
    // the cancellation.
    mailer_.outcome = mail::Outcome::NotStarted;
    seen = answering(2, [&] { w->sendMail(1); });
    EXPECT_EQ(seen, (QStringList{"Não foi possível iniciar a aplicação de correio electrónico.",
                                 "Processo cancelado ou com erros!"}));

    // "Gravar / Imprimir": the saved payer's sheet, then the window closes.
    entities::registerReports(reports());
    // A complete card number and an emptied e-mail box let the save go through.
    w->documentBox()->setMaskedText(QStringLiteral("1234567890-1-ZZ4"));
    test::child<QLineEdit>(w, "txtEmail1")->clear();
    w->saveAndPrint();
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    const test::TestPresenter::Report& sheet = test::presenter().previews()[0];
    EXPECT_EQ(sheet.number, 52);
    EXPECT_EQ(sheet.values.text(QStringLiteral("CodPagador")), QString::number(ana));
    EXPECT_EQ(sheet.values.text(QStringLiteral("BIPagador")), QStringLiteral("1234567890-1-ZZ4")) << "as saved";
    // The record window is hidden after saving and printing, and the table holds the card number
    // as saved.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(db().queryOne(QStringLiteral("SELECT * FROM TPagador WHERE CodPagador = ?"), {ana})->text(u"BIPagador"),
              QStringLiteral("1234567890-1-ZZ4"));

    // Deleting a tenant is refused.
    auto* d = payerRecord(records::Mode::Delete, ana);
    seen = answering(1, [&] { cmd(d, "Eliminar")->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Existem fracções com este pagador associado!\n Não pode ser eliminada!")});
}

// Altering a payer's name asks the confirmation of the alteration first,
// then whether the payer's data go over to the new name; a "Não" to either
// writes nothing.
TEST_P(PayerWindowsTest, ARenameIsConfirmedBeforeTheDataAreHandedOver)
{
    // Confirmations are switched on, so each save asks before writing.
    test::setConfirmations(db(), true);
    const std::int64_t ana = payer(QStringLiteral("Ana"));
    // Both expected questions come from the session's texts; the second is two texts joined by a
    // newline.
    const QString confirma = session().text(txt::ConfirmaAAlteracaoDoCondomino);
    const QString entrega = session().text(txt::TodosOsDadosReferentesAoCondomino) + QLatin1Char('\n')
                            + session().text(txt::DesejaContinuar_10707);
    const QString sim = session().text(txt::Sim), nao = session().text(txt::Nao);
    // Each case holds the answers fed in, the questions expected and the name stored afterwards: a
    // "Não" to the first question stops there, a "Não" to the second writes nothing, and two "Sim"
    // store "Ana Maria".
    const struct {
        QStringList answers;
        QStringList asked;
        const char* stored;
    } cases[] = {
        {{nao}, {confirma}, "Ana"},
        {{sim, nao}, {confirma, entrega}, "Ana"},
        {{sim, sim}, {confirma, entrega}, "Ana Maria"},
    };
    for (const auto& c : cases) {
        // A fresh record window opens on each pass, reading the name stored at that point.
        auto* w = payerRecord(records::Mode::Alter, ana);
        test::typeAndEnter(test::child<QLineEdit>(w, "txtNome"), QStringLiteral("Ana Maria"));
        QStringList asked;
        // Queues the answers in order and collects the text of each question shown into asked.
        test::answerMessageBoxes(&asked, c.answers);
        cmd(w, "Gravar")->trigger();
        test::prompter().disarm();
        EXPECT_EQ(asked, c.asked) << c.stored;
        // Enter on either question answers "Não".
        for (const auto& shown : test::prompter().shown())
            EXPECT_TRUE(shown.defaultNo) << shown.text.toStdString();
        // reset clears the shown questions so each case checks only its own.
        test::prompter().reset();
        EXPECT_EQ(db().queryOne(QStringLiteral("SELECT Nome FROM TPagador WHERE CodPagador = ?"), {ana})->text(u"Nome"),
                  QString::fromUtf8(c.stored));
    }
}

// Saving to print asks the plain alteration question, whose default is "Sim";
// "Não" stops before anything is written or printed.
TEST_P(PayerWindowsTest, SavingToPrintAsksThePlainAlterationQuestion)
{
    test::setConfirmations(db(), true);
    const std::int64_t ana = payer(QStringLiteral("Ana"));
    auto* w = payerRecord(records::Mode::Alter, ana);
    // Only the profession changes, and a single question is expected.
    test::child<QLineEdit>(w, "txtProfissao")->setText(QStringLiteral("Arquitecta"));
    QStringList asked;
    test::answerMessageBoxes(&asked, {session().text(txt::Nao)});
    test::child<QAction>(w, "GravarImprimir")->trigger();
    test::prompter().disarm();
    EXPECT_EQ(asked, QStringList{session().text(txt::ConfirmaAAlteracao)});
    ASSERT_EQ(test::prompter().shown().size(), 1u);
    EXPECT_FALSE(test::prompter().shown().front().defaultNo);
    test::prompter().reset();
    // The "Não" leaves Profissao empty in the table.
    EXPECT_TRUE(db().queryOne(QStringLiteral("SELECT Profissao FROM TPagador WHERE CodPagador = ?"), {ana})->text(u"Profissao").isEmpty());
}

TEST_P(PayerWindowsTest, AFailedSaveLeavesThePayerAsItWas)
{
    const std::int64_t ana = payer(QStringLiteral("Ana"));
    // failOn makes the update of TPagador fail in the database, so the save cannot write.
    test::failOn(db(), QStringLiteral("BEFORE UPDATE"), QStringLiteral("TPagador"));
    auto* w = payerRecord(records::Mode::Alter, ana);
    test::child<QLineEdit>(w, "txtNome")->setText(QStringLiteral("Ana Maria"));
    test::child<QLineEdit>(w, "txtContribuinte")->setText(QStringLiteral("123456789"));
    w->paymentBox()->setCurrentIndex(entities::kDirectDebitPosition);
    QStringList seen;
    // Three answers are queued, "Sim" then two empty ones, for the boxes the failing save shows;
    // the test only needs at least one shown.
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QString(), QString()});
    cmd(w, "Gravar")->trigger();
    test::prompter().disarm();
    EXPECT_FALSE(seen.isEmpty());
    // The row keeps its old name and an empty NContribuinte, so no part of the save was written.
    const auto row = db().queryOne(QStringLiteral("SELECT * FROM TPagador WHERE CodPagador = ?"), {ana});
    EXPECT_EQ(row->text(u"Nome"), QStringLiteral("Ana"));
    EXPECT_TRUE(row->text(u"NContribuinte").isEmpty());
    EXPECT_TRUE(w->isVisible());
    // The window stays visible with the typed name still in its form.
    EXPECT_EQ(w->form().nome, QStringLiteral("Ana Maria"));
}

TEST_P(PayerWindowsTest, TheProxyPickerAndTheProxyRecord)
{
    // Inserts a TProcurador row with only a name and returns its CodProcurador key.
    const auto proxy = [&](const QString& name) {
        return test::RowBuilder(QStringLiteral("TProcurador")).set(QStringLiteral("Nome"), name).insert(db(), QStringLiteral("CodProcurador"));
    };
    const std::int64_t silva = proxy(QStringLiteral("Silva"));
    proxy(QStringLiteral("Costa"));
    const std::int64_t ana = payer(QStringLiteral("Ana"));
    // Ana is linked to Silva; Rui has no proxy.
    db().exec(QStringLiteral("UPDATE TPagador SET CodProcurador = ? WHERE CodPagador = ?"), {silva, ana});
    const std::int64_t rui = payer(QStringLiteral("Rui"));

    // Opens a fresh payer record for key and returns the names the proxy picker lists, closing the
    // picker at once.
    const auto listedFrom = [&](std::int64_t key) {
        auto* w = payerRecord(records::Mode::Alter, key);
        QStringList listed;
        test::whenModal<entities::ui::ProxyListWindow>([&listed](entities::ui::ProxyListWindow* list) {
            listed = column(list->grid(), 1);
            list->close();
        });
        w->pickProxy();
        return listed;
    };
    // A payer with a proxy is offered only that proxy; one without is offered all of them, with
    // Costa before Silva although Silva was inserted first.
    EXPECT_EQ(listedFrom(ana), QStringList{"Silva"});
    EXPECT_EQ(listedFrom(rui), (QStringList{"Costa", "Silva"}));

    // The proxy named by a payer stays; its refusal ends with " !".
    auto* list = openList<entities::ui::ProxyListWindow>(QStringLiteral("frmProcuradores"));
    ASSERT_TRUE(list);
    list->grid()->selectRow(list->grid()->rowOfKey(QString::number(silva)));
    // Eliminar on the list opens the record for deletion; Eliminar on the record then tries it and
    // is refused, because Ana names Silva.
    cmd(list, "Eliminar")->trigger();
    ASSERT_TRUE(list->record());
    const QStringList seen = answering(1, [&] { cmd(list->record(), "Eliminar")->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Existem pagadores com este procurador associado!\n Não pode ser eliminada! !")});
    list->record()->close();
    ASSERT_TRUE(closes(list));

    // An old third address survives a save in the record.
    db().exec(QStringLiteral("UPDATE TProcurador SET Email2 = 'antigo@x.pt' WHERE CodProcurador = ?"), {silva});
    cmd(list, "Alterar")->trigger();
    ASSERT_TRUE(list->record());
    test::child<QLineEdit>(list->record(), "txtEmail")->setText(QStringLiteral("novo@x.pt"));
    cmd(list->record(), "Gravar")->trigger();
    ASSERT_TRUE(closes(list));
    const auto row = db().queryOne(QStringLiteral("SELECT * FROM TProcurador WHERE CodProcurador = ?"), {silva});
    EXPECT_EQ(row->text(u"Email2"), QStringLiteral("antigo@x.pt"));
    EXPECT_EQ(row->text(u"Email"), QStringLiteral("novo@x.pt"));
}

TEST_P(PayerWindowsTest, TheThirdPartyRecordsCommissionAndBrowsing)
{
    for (const char* n : {"Obras", "Limpezas"})
        test::RowBuilder(QStringLiteral("TFornecedor")).set(QStringLiteral("Nome"), n).insert(db(), QStringLiteral("CodFornecedor"));
    auto* list = openList<entities::ui::ThirdPartyListWindow>(QStringLiteral("frmFornecedores"));
    ASSERT_TRUE(list);
    // Limpezas is listed first although it was inserted second, so row 1 is Obras.
    EXPECT_EQ(column(list->grid(), 1), (QStringList{"Limpezas", "Obras"}));
    list->grid()->selectRow(1);
    cmd(list, "Alterar")->trigger();
    entities::ui::ThirdPartyWindow* rec = list->record();
    ASSERT_TRUE(rec);
    auto* comissao = test::child<QLineEdit>(rec, "txtComissao");
    // Typing 7.5 and pressing Enter shows 7,5, with the decimal point displayed as a comma.
    test::typeAndEnter(comissao, QStringLiteral("7.5"));
    EXPECT_EQ(comissao->text(), QStringLiteral("7,5"));
    // Typing keeps letters out; a pasted text is read when the box is left.
    QApplication::clipboard()->setText(QStringLiteral("12a"));
    comissao->setFocus();
    comissao->selectAll();
    comissao->paste();
    // Return on the pasted "12a" runs the check, which shows the message and empties the box.
    QStringList seen = answering(1, [&] { QTest::keyClick(comissao, Qt::Key_Return); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Valor inválido!")});
    EXPECT_TRUE(comissao->text().isEmpty());

    // Browsing after opening to alter leaves the window read-only.
    EXPECT_TRUE(cmd(rec, "Gravar")->isEnabled());
    // browseFirst turns the record read-only and lands on Obras, which is not the grid's first
    // row, Limpezas.
    rec->browseFirst();
    EXPECT_FALSE(cmd(rec, "Gravar")->isEnabled());
    EXPECT_FALSE(test::child<QLineEdit>(rec, "txtNome")->isEnabled());
    EXPECT_EQ(rec->form().nome, QStringLiteral("Obras"));
    rec->close();
    ASSERT_TRUE(closes(list));
}

// Instantiates this fixture's TEST_P cases through the project's macro.
LUMIRO_BOTH_ENGINES(PayerWindowsTest);
