// The entity print and file dialog driven offscreen from the real lists, and
// the entity reports rendered to PDF against their stored texts.
#include "EntityWindowFirm.h"

#include "entities/ui/EntityWindowParts.h"
#include "core/ui/Picker.h"
#include "core/WindowArguments.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/ReportPresenter.h"
#include "entities/EntityPrinting.h"
#include "entities/Payers.h"
#include "entities/ui/ContactWindows.h"
#include "entities/ui/EntityPrintDialog.h"
#include "entities/ui/EntityWindows.h"
#include "entities/ui/PayerWindows.h"
#include "entities/ui/ProxyWindows.h"
#include "support/ReportTest.h"
#include "support/TestFiles.h"
#include "support/WidgetTest.h"

#include "../EntityFixtures.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using entities::EntityKind;
using entities::ui::EntityPrintDialog;
using lumiro::test::cmd;
using lumiro::ui::ListWindow;

namespace {

// A fixed print time, handed to every report built in EachEntityReportMatchesItsStoredText through
// its ReportContext, so the rendered text does not change from one run to the next.
const QDateTime kPrintedAt(QDate(2024, 5, 2), QTime(10, 15));

// The entity windows' fixture, plus the entity reports registered and the shared entity rows in
// `f_`.
class EntityPrintingWindowsTest : public test::EntityWindowFirm {
protected:
    void seed() override
    {
        // The base seed runs first, so the clerk's rights and the entity windows are in place
        // before the reports and rows are added.
        EntityWindowFirm::seed();
        // Registering the entity reports is what lets `reports().build` find them by key further
        // down.
        entities::registerReports(reports());
        // The fixture's rows. EachEntityReportMatchesItsStoredText reads `f_.ana` for the payer
        // sheet.
        f_ = test::addEntityFixture(db());
    }
    QStringList rightsKeys() const override { return {"Pagador", "Procurador", "Fornecedor", "Contacto"}; }

    // Filters a list as the user does: field, condition, value and search.
    static void search(ListWindow* list, int field, lists::Condition condition, const QString& value)
    {
        // The field and condition combos are set by index. A `lists::Condition` value is taken as
        // its row in "cmbCondicao", so the enum order must match the combo's entries.
        test::child<QComboBox>(list, "cmbCampo")->setCurrentIndex(field);
        test::child<QComboBox>(list, "cmbCondicao")->setCurrentIndex(int(condition));
        test::child<QLineEdit>(list, "txtValor")->setText(value);
        // Only the click applies the filter. A value set later without a click stays typed but
        // unsearched, which the tests below rely on.
        test::child<QPushButton>(list, "cmdProcurar")->click();
    }
    // Runs a list's command and `act` on the dialog it opens, then closes it.
    static void withDialog(ListWindow* list, const char* command, const std::function<void(EntityPrintDialog*)>& act)
    {
        bool opened = false;
        // The handler is armed before the trigger because the dialog is modal and `trigger()`
        // returns only once it closes. `reject()` is what ends that wait after `act` has run.
        test::whenModal<EntityPrintDialog>([&](EntityPrintDialog* d) {
            opened = true;
            act(d);
            d->reject();
        });
        cmd(list, command)->trigger();
        // `opened` is still false if the command showed no dialog, and the failure names the
        // command.
        EXPECT_TRUE(opened) << command;
        EXPECT_TRUE(list->isEnabled()) << "the list comes back";
    }
    static QRadioButton* radio(QWidget* w, const char* name) { return test::child<QRadioButton>(w, name); }

    test::EntityFixture f_;
};
LUMIRO_BOTH_ENGINES(EntityPrintingWindowsTest);

// The text of the last preview shown.
QString lastPreview()
{
    // An empty list fails the expectation and yields an empty string, so the calling test goes on
    // instead of reading past the end.
    const auto& previews = test::presenter().previews();
    EXPECT_FALSE(previews.empty());
    return previews.empty() ? QString() : previews.back().text;
}

} // namespace

TEST_P(EntityPrintingWindowsTest, TheFileFromThePayerListHoldsThePayersOfTheFilterAsEntered)
{
    auto* list = openList<entities::ui::PayerListWindow>(QStringLiteral("frmPagadores"));
    ASSERT_TRUE(list);
    // The grid now shows only the names holding "ana".
    search(list, int(entities::PayerList::Field::Nome), lists::Condition::Parte, QStringLiteral("ana"));
    // Typed, not searched: the file takes the filter as it stands.
    test::child<QLineEdit>(list, "txtValor")->setText(QStringLiteral("bruno"));

    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Entidades.csv"));
    // The path the dialog proposes to the file chooser, captured for the check on its file name.
    QString proposed;
    QStringList seen;
    withDialog(list, "Ficheiro", [&](EntityPrintDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Gerar ficheiro de pagadores"));
        // In file mode the print frame and its button are hidden and only the file group shows.
        EXPECT_FALSE(test::child<QWidget>(d, "fraImprimir")->isVisible());
        EXPECT_FALSE(test::child<QPushButton>(d, "btnImprimir")->isVisible());
        EXPECT_TRUE(test::child<QGroupBox>(d, "fraFicheiroEntidades")->isVisible());
        // The dialog opens on "OptSel", the current filter, rather than every payer.
        EXPECT_TRUE(radio(d, "OptSel")->isChecked());
        // The chooser stub stands in for the save dialog: it records the proposal and always
        // answers the temporary path.
        d->setFileChooser([&](QWidget*, const QString& p) {
            proposed = p;
            return path;
        });
        // One answer for the one box expected, the closing notice. Each box's text is appended to
        // `seen`.
        test::answerMessageBoxes(&seen, {QString()});
        test::child<QPushButton>(d, "btnGerarFicheiro")->click();
        // Disarming drops any answers left over, so no later box is answered by them.
        test::prompter().disarm();
        // The dialog is enabled again once generation is done.
        EXPECT_TRUE(d->isEnabled());
    });
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("Entidades.csv"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("O ficheiro de Entidades preparado para impressão em série \n"
                                               "encontra-se em %1.").arg(QDir::toNativeSeparators(path))});
    // The file's bytes start with the ones shown and then a quoted header separated by semicolons.
    EXPECT_TRUE(test::fileBytes(path).startsWith("\xEF\xBB\xBF\"FormaTratamento\";\"Nome\";"));
    // Rows end in CRLF. With empty parts skipped, a trailing line break adds no row, so 2 means
    // the header and exactly one entity.
    const QStringList lines = QString::fromUtf8(test::fileBytes(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
    // The one row is "Bruno Costa": the file used the typed "bruno", not the searched "ana".
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"Exmº. Sr. Eng.\";\"Bruno Costa\";")));

    // "Todos": every payer, by address.
    seen.clear();
    withDialog(list, "Ficheiro", [&](EntityPrintDialog* d) {
        d->setFileChooser([&](QWidget*, const QString&) { return path; });
        radio(d, "OptTodos")->setChecked(true);
        // The path already holds the first file. So the first box is the replacement question,
        // answered "Sim", and the second is the closing notice.
        test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QString()});
        test::child<QPushButton>(d, "btnGerarFicheiro")->click();
        test::prompter().disarm();
    });
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], QStringLiteral("O ficheiro %1 já existe. Pretende substituí-lo?").arg(QDir::toNativeSeparators(path)));
    const QString all = QString::fromUtf8(test::fileBytes(path));
    // Both names are in the file, and this comparison fixes their order.
    EXPECT_LT(all.indexOf(QStringLiteral("Bruno Costa")), all.indexOf(QStringLiteral("Ana Sá")));
}

TEST_P(EntityPrintingWindowsTest, CancelRefusedReplacementAndAFailedWriteKeepWhatWasThere)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Entidades.csv"));
    // Known content, so each failing case below can prove it left the file untouched.
    test::writeTextFile(path, QStringLiteral("the previous file"));
    // The dialog is built directly for contacts with `print = false`, so it opens in file mode
    // without a list.
    EntityPrintDialog dialog(session(), EntityKind::Contacts,
                             {&session(), nullptr, QStringLiteral("ficheiro"),
                              entities::ui::EntityPrintRequest{.print = false, .kind = QStringLiteral("Contactos")}, std::nullopt});
    dialog.show();
    QString chosen;
    // The chooser returns `chosen`. While that is empty, the dialog takes it as a cancel.
    dialog.setFileChooser([&chosen](QWidget*, const QString&) { return chosen; });
    // Each call arms the given answers, runs the generation straight through `geraFicheiro`,
    // disarms, and returns the texts of the boxes shown.
    const auto generate = [&](const QStringList& answers) {
        QStringList seen;
        test::answerMessageBoxes(&seen, answers);
        dialog.geraFicheiro();
        test::prompter().disarm();
        EXPECT_TRUE(dialog.isEnabled());
        return seen;
    };

    // Cancelled: nothing written, nothing shown.
    EXPECT_EQ(generate({QString()}), QStringList());
    // The replacement refused.
    chosen = path;
    // With "Não" to the replacement, the question is the only box and nothing is written.
    EXPECT_EQ(generate({QStringLiteral("Não")}).size(), 1);
    EXPECT_EQ(test::fileBytes(path), QByteArray("the previous file"));

    // The disk fills up while the new file is written.
    QStringList seen;
    {
        // The size limit lasts only for this block. It is lifted before the checks and before the
        // next case writes.
        test::FileSizeLimit limit(100);
        seen = generate({QStringLiteral("Sim"), QString()});
    }
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1], QStringLiteral("Não foi possível gravar o ficheiro %1.").arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(test::fileBytes(path), QByteArray("the previous file"));
    // Hidden files are counted too, so a leftover partial file beside the original would raise the
    // count above 1.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "nothing left beside it";

    // A file in a folder that is not there.
    chosen = dir.filePath(QStringLiteral("nenhuma/Entidades.csv"));
    // A missing folder gives no replacement question, only the failure box.
    seen = generate({QString()});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("Não foi possível gravar o ficheiro"))) << seen[0].toStdString();
}

TEST_P(EntityPrintingWindowsTest, PrintingFromTheListsPreviewsTheLastSearchAsTheOptionsSay)
{
    auto* payers = openList<entities::ui::PayerListWindow>(QStringLiteral("frmPagadores"));
    ASSERT_TRUE(payers);
    // As in the file test, the search shows "ana" and "bruno" is only typed afterwards.
    search(payers, int(entities::PayerList::Field::Nome), lists::Condition::Parte, QStringLiteral("ana"));
    // Typed, not searched: printing keeps to what the grid shows.
    test::child<QLineEdit>(payers, "txtValor")->setText(QStringLiteral("bruno"));
    withDialog(payers, "Imprimir", [&](EntityPrintDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Imprimir condóminos"));
        EXPECT_FALSE(test::child<QGroupBox>(d, "fraFicheiroEntidades")->isVisible());
        // Defaults with a searchable field: the selection filter is offered and checked, and
        // grouping starts on "optAgrupar1" with "optAgrupar0" available.
        EXPECT_TRUE(radio(d, "optFiltro0")->isEnabled());
        EXPECT_TRUE(radio(d, "optFiltro0")->isChecked());
        EXPECT_TRUE(radio(d, "optAgrupar1")->isChecked());
        EXPECT_TRUE(radio(d, "optAgrupar0")->isEnabled());
        test::child<QPushButton>(d, "btnImprimir")->click();
        EXPECT_TRUE(d->isEnabled());
    });
    // A single preview, of report 73, captioned "Entidades" and titled "Condóminos".
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    EXPECT_EQ(test::presenter().previews()[0].number, 73);
    EXPECT_EQ(test::presenter().previews()[0].caption, QStringLiteral("Entidades"));
    EXPECT_EQ(test::presenter().previews()[0].title(), QStringLiteral("Condóminos"));
    QString text = lastPreview();
    EXPECT_TRUE(text.contains(QStringLiteral("Ana Sá"))) << text.toStdString();
    // The preview follows the grid's last search ("ana"), not the typed "bruno".
    EXPECT_FALSE(text.contains(QStringLiteral("Bruno Costa")));

    // "Todos" by type.
    withDialog(payers, "Imprimir", [&](EntityPrintDialog* d) {
        // "optFiltro1" with "optAgrupar0": every payer, under type headings such as "Senhorio" and
        // "Sem tipo".
        radio(d, "optFiltro1")->setChecked(true);
        radio(d, "optAgrupar0")->setChecked(true);
        test::child<QPushButton>(d, "btnImprimir")->click();
    });
    text = lastPreview();
    EXPECT_TRUE(text.contains(QStringLiteral("Senhorio"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Sem tipo")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bruno Costa")));

    // The notes have no selection to print: only "Todos".
    test::child<QComboBox>(payers, "cmbCampo")->setCurrentIndex(int(entities::PayerList::Field::Obs));
    withDialog(payers, "Imprimir", [&](EntityPrintDialog* d) {
        EXPECT_FALSE(radio(d, "optFiltro0")->isEnabled());
        EXPECT_TRUE(radio(d, "optFiltro1")->isChecked());
        // The options the dialog would print with carry no selection either.
        EXPECT_FALSE(d->printOptions().selection);
    });

    // Proxies offer no grouping.
    auto* proxies = openList<entities::ui::ProxyListWindow>(QStringLiteral("frmProcuradores"));
    ASSERT_TRUE(proxies);
    withDialog(proxies, "Imprimir", [&](EntityPrintDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Imprimir procuradores"));
        // For proxies the grouping choice is disabled and fixed on "optAgrupar1".
        EXPECT_FALSE(radio(d, "optAgrupar0")->isEnabled());
        EXPECT_TRUE(radio(d, "optAgrupar1")->isChecked());
    });
    // A Spanish user reads the register's name in Spanish.
    session().languageOffset = kSpanishOffset;
    withDialog(proxies, "Imprimir", [&](EntityPrintDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Imprimir apoderados"));
    });
    session().languageOffset = 0;

    // The contacts list opens it the same way, in link mode too.
    auto* contacts = openList<entities::ui::ContactListWindow>(QStringLiteral("frmContactos"), lumiro::ui::linkingMode(),
                                                               lumiro::windows::Contactos{QStringLiteral("A1")});
    ASSERT_TRUE(contacts);
    // The file command stays available in linking mode.
    EXPECT_TRUE(cmd(contacts, "Ficheiro")->isEnabled());
    search(contacts, int(entities::ContactList::Field::Tipo), lists::Condition::Equal, QStringLiteral("Construtor"));
    withDialog(contacts, "Imprimir", [&](EntityPrintDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Imprimir contactos"));
        test::child<QPushButton>(d, "btnImprimir")->click();
    });
    // Printing contacts previews report 74, filtered to the type searched.
    EXPECT_EQ(test::presenter().previews().back().number, 74);
    text = lastPreview();
    EXPECT_TRUE(text.contains(QStringLiteral("Construtora Vale, SA")));
    EXPECT_FALSE(text.contains(QStringLiteral("Águas do Porto")));
    withDialog(contacts, "Ficheiro", [&](EntityPrintDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Gerar ficheiro de contactos"));
    });
}

TEST_P(EntityPrintingWindowsTest, EachEntityReportMatchesItsStoredText)
{
    // A fixed firm name in TLicenca, so the stored texts do not depend on what the seed left
    // there.
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
    // Every report is built with the fixed print time `kPrintedAt`.
    const report::ReportContext at{0, QString(), kPrintedAt};
    // Each case: the report number, used for the PDF and its preview; the stored text's file name;
    // and how the report is built.
    const struct {
        int number;
        const char* golden;
        std::function<report::BuiltReport()> build;
    } cases[] = {
        {73, "entities-73-payers-by-type.txt",
         [&] { return reports().build(entities::kPayersListReport, db(), {std::nullopt, {}, true}, at); }},
        {74, "entities-74-contacts.txt", [&] { return reports().build(entities::kContactsListReport, db(), {}, at); }},
        {75, "entities-75-third-parties-by-type.txt",
         [&] { return reports().build(entities::kThirdPartiesListReport, db(), {std::nullopt, {}, true}, at); }},
        {76, "entities-76-proxies.txt", [&] { return reports().build(entities::kProxiesListReport, db(), {}, at); }},
        {52, "entities-52-payer-sheet.txt",
         [&] { return reports().build(entities::kPayerSheetReport, db(), entities::PayerSheetOptions{f_.ana}, at); }},
    };
    const QTemporaryDir out;
    for (const auto& r : cases) {
        // Each PDF is named after its report, e.g. "73.pdf", in a folder removed when the test
        // ends.
        const QString pdf = out.filePath(QString::number(r.number) + QStringLiteral(".pdf"));
        ui::report::reportPresenter().writePdf(session(), {r.number, QString(), r.build()}, pdf);
        // The pages' text is joined with a "<página>" line between pages and a final newline, the
        // form the stored texts are kept in.
        const QString actual = test::pdfPages(pdf).join(QStringLiteral("\n<página>\n")) + QLatin1Char('\n');
        // Empty text means no page text could be read from the PDF. That is reported here rather
        // than as a mismatch with the stored text.
        ASSERT_FALSE(actual.trimmed().isEmpty()) << "pdftotext gave nothing";
        // The last argument is true only on the Sqlite backend.
        test::expectGolden(actual, QStringLiteral(LUMIRO_GOLDEN_DIR "/") + QString::fromLatin1(r.golden),
                           GetParam() == db::Backend::Sqlite);
    }
}
