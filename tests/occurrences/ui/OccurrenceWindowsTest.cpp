// The occurrence list and record driven offscreen on both engines: an
// occurrence inserted from the shell's command and consulted from the list,
// the list's filter and choices, an occurrence of a condominium that is not
// active, a failed alteration, the deletion always asked, and the sheet
// (report 78) printed after a save.
#include "condominiums/ui/CondominiumWindows.h"
#include "core/Formats.h"
#include "core/ui/LookupWindow.h"
#include "support/KeyDriving.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/ReportPresenter.h"
#include "entities/ui/EntityWindows.h"
#include "occurrences/AgendaPrinting.h"
#include "occurrences/OccurrenceRecord.h"
#include "occurrences/OccurrenceSheet.h"
#include "occurrences/ui/AgendaWindow.h"
#include "occurrences/ui/OccurrenceClosingDialog.h"
#include "occurrences/ui/OccurrenceQueryWindow.h"
#include "occurrences/ui/OccurrenceRecordWindows.h"
#include "occurrences/ui/OccurrenceWindows.h"
#include "shell/ui/MainWindow.h"
#include "support/Fixtures.h"
#include "support/ReportTest.h"
#include "support/TestFiles.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QFile>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace lumiro;
using namespace lumiro::occurrences;
using lumiro::occurrences::ui::AgendaWindow;
using lumiro::occurrences::ui::OccurrenceListWindow;
using lumiro::occurrences::ui::OccurrenceQueryWindow;
using lumiro::occurrences::ui::OccurrenceWindow;
using lumiro::test::answering;
using lumiro::test::cmd;
using records::Mode;

namespace {

// Fixture for every test below, run once per database engine. It seeds a clerk holding only the
// occurrence rights, the active condominium 0031 with one fraction owned by one payer, a second
// condominium 0040, and one occurrence type. Each window the helpers open is owned by `windows_`
// and destroyed in TearDown, so a test may leave windows open. `stored` writes occurrences without
// any window, while `list`, `record` and `fill` drive the windows much as the clerk would.
class OccurrenceWindowsTest : public test::EngineTest {
protected:
    // The order matters: the fraction needs the payer's key, and the windows are registered last
    // so that the list, its records and the pickers can be opened through `registry_`.
    void seed() override
    {
        test::userAtWork(db(), session(), QStringLiteral("01"), QStringLiteral("Rui"), {OccurrenceRecord::rightsKey()});
        test::addCondominium(db(), QStringLiteral("0031"), QStringLiteral("Jardim do Mar"));
        // The extra argument sets 0040 apart; the list test below relies on its occurrences being
        // refused as those of a condominium that is not active.
        test::addCondominium(db(), QStringLiteral("0040"), QStringLiteral("Obra"), QStringLiteral("1"));
        marta_ = test::addPayer(db(), QStringLiteral("Marta Reis"));
        // A single fraction means choosing 0031 offers exactly one reporter, its owner, which
        // `fill` asserts.
        test::addFraction(db(), QStringLiteral("0031"), {.codigo = QStringLiteral("A"), .proprietario = marta_});
        // This is the only type, so index 0 of a record's type box is always it, and `stored`
        // names it by its description.
        test::RowBuilder(QStringLiteral("TTipoOcorrencia")).set(QStringLiteral("Descricao"), "Fuga de água").insert(db());
        occurrences::ui::registerWindows(registry_);
    }
    // Destroys every window the helpers created, through its unique_ptr, at the end of each test.
    void TearDown() override { windows_.clear(); }

    // Writes one occurrence without any window and returns its key as text. Occurrences of 0031 go
    // through `OccurrenceRecord::save` in Insert mode, so the keys run 1, 2, 3 in call order. Any
    // condominium starting with "0040" instead gets a raw row holding only the condominium, the
    // contact type and a date, and `description` is ignored on that path.
    QString stored(const char* condominium, const QString& description = QString())
    {
        // The registration moment is fixed, not the clock, so the stored rows are the same on
        // every run.
        OccurrenceForm f = OccurrenceRecord::empty(QDateTime(QDate(2025, 6, 10), QTime(9, 15)));
        // The condominium is given as "code - name", the text the record's box shows.
        f.condominio = QString::fromLatin1(condominium);
        f.contacto = QStringLiteral("Marta Reis");
        f.tipo = QStringLiteral("Fuga de água");
        f.descricao = description;
        if (f.condominio.startsWith(QStringLiteral("0040"))) {
            // Written as it was while the condominium was active.
            return QString::number(test::RowBuilder(QStringLiteral("TOcorrencia"))
                                       .set(QStringLiteral("CodCondominio"), "0040")
                                       .set(QStringLiteral("TipoContacto"), "C")
                                       .set(QStringLiteral("Data_Ocorrencia"), QDate(2025, 6, 1))
                                       .insert(db(), QStringLiteral("idOcorrencia")));
        }
        // EXPECT rather than ASSERT: a failed save is reported, and the test still goes on with
        // whatever key the result holds.
        const records::Result r = OccurrenceRecord::save(session(), Mode::Insert, f);
        EXPECT_TRUE(r.isDone());
        return r.key;
    }
    // Opens the list of occurrences as the test's own window, owned by `windows_` and activated.
    // Unlike `keep` in the other fixture, the result of `activate` is not checked here.
    OccurrenceListWindow* list()
    {
        auto* w = new OccurrenceListWindow(session(), &registry_, {&session(), nullptr, QString(), {}, std::nullopt});
        windows_.emplace_back(w);
        test::activate(w);
        return w;
    }
    // Opens an occurrence record in `mode`, with `key` given both as the key list and on its own
    // (empty when inserting), and the same fixed moment as `stored` taken as now.
    OccurrenceWindow* record(Mode mode, const QString& key)
    {
        auto* w = new OccurrenceWindow(session(), &registry_, mode, {key}, key, QDateTime(QDate(2025, 6, 10), QTime(9, 15)));
        windows_.emplace_back(w);
        test::activate(w);
        return w;
    }
    // Fills the least an occurrence needs, as a clerk would: condominium, reporter and type.
    // `activated` is emitted by hand because setting the text alone selects nothing; the
    // condominium's activation loads its reporters, and the reporter's activation loads the
    // phones. An ASSERT failure here returns only from this helper, and the calling test goes on.
    void fill(OccurrenceWindow* rec)
    {
        rec->condominiumBox()->setEditText(QStringLiteral("0031 - Jardim do Mar"));
        rec->condominiumBox()->activated(0);
        ASSERT_EQ(rec->reporterBox()->count(), 1);
        rec->reporterBox()->setCurrentIndex(0);
        rec->reporterBox()->activated(0);
        rec->typeBox()->setCurrentIndex(0);
    }

    // Where every registered window is looked up by its form name, shared by the shell, the list
    // and the pickers.
    lumiro::ui::WindowRegistry registry_;
    std::vector<std::unique_ptr<QWidget>> windows_;
    // The payer's key, set by `seed`, used for phones and for the reporter key the record shows.
    std::int64_t marta_ = 0;
};

} // namespace

// The whole path from the shell: the command opens the active list, Insert opens a blank record, a
// saved occurrence empties the form for the next one, and the list then shows it and opens it
// read-only on a double click.
TEST_P(OccurrenceWindowsTest, AnOccurrenceIsInsertedFromTheMenuAndConsultedFromTheList)
{
    // Two numbers stored with CRLF between them; the record shows them joined by one space, as
    // checked after `fill`.
    db().exec(QStringLiteral("UPDATE TPagador SET Telefones = ? WHERE CodPagador = ?"),
              {QStringLiteral("210\r\n910"), marta_});
    // The shell runs the menu command; the list it opened is then looked up in the registry by its
    // form name.
    shell::ui::MainWindow main(session(), registry_);
    main.show();
    main.runCommand(QStringLiteral("RegistoOcorrencias"));
    auto* l = qobject_cast<OccurrenceListWindow*>(registry_.openInstance(QStringLiteral("frmGrelhaOcorrencias")));
    ASSERT_TRUE(l);
    test::activate(l);
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Ocorrências activas"));
    cmd(l, "Inserir")->trigger();
    auto* rec = qobject_cast<OccurrenceWindow*>(l->record());
    ASSERT_TRUE(rec);
    test::activate(rec);
    EXPECT_EQ(rec->windowTitle(), QStringLiteral("Inserir ocorrência"));
    // The registration date takes no input. Because the shell opened this record, it takes today's
    // date from the clock, not the fixture's fixed moment.
    EXPECT_FALSE(rec->registrationDate()->isEnabled());
    // A blank form holds no occurrence to close.
    EXPECT_FALSE(cmd(rec, "FecharOcorrencia")->isEnabled());
    const QString registered = rec->registrationDate()->maskedText();
    EXPECT_EQ(registered, formats::dataMascara(QDate::currentDate()));

    fill(rec);
    // Once a condominium and reporter are chosen, the occurrence can be closed.
    EXPECT_TRUE(cmd(rec, "FecharOcorrencia")->isEnabled());
    EXPECT_EQ(rec->reporterPhones()->text(), QStringLiteral("210 910"));
    rec->descriptionBox()->setPlainText(QStringLiteral("Fuga na garagem"));
    // `answering` replies to the given number of message boxes and returns their texts; the first
    // occurrence is number 1.
    QStringList seen = answering(1, [&] { cmd(rec, "Gravar")->trigger(); });
    EXPECT_EQ(seen, QStringList{QStringLiteral("A ocorrência foi gravada com o número: 1")});
    // Emptied for the next one, the registration kept.
    EXPECT_TRUE(rec->condominiumBox()->currentText().isEmpty());
    EXPECT_TRUE(rec->descriptionBox()->toPlainText().isEmpty());
    EXPECT_EQ(rec->registrationDate()->maskedText(), registered);
    // The reporter source returns to payers along with the emptied form.
    EXPECT_TRUE(rec->payersOption()->isChecked());
    // Closing the emptied form fills no date into it.
    EXPECT_FALSE(cmd(rec, "FecharOcorrencia")->isEnabled());
    // Held through a shared_ptr and captured by value, so the handler never refers to a destroyed
    // local, whenever it runs.
    const std::shared_ptr<bool> offered = std::make_shared<bool>(false);
    test::whenModal<lumiro::occurrences::ui::OccurrenceClosingDialog>(
        [offered](lumiro::occurrences::ui::OccurrenceClosingDialog* d) {
            *offered = true;
            d->closeOccurrence();
        });
    // Called directly, past the disabled action, to check that the method itself refuses an
    // emptied form: no dialog appears, and all three dates stay blank masks.
    rec->closeOccurrence();
    EXPECT_FALSE(*offered);
    for (lumiro::ui::MaskedBox* box : {rec->noticeDate(), rec->startDate(), rec->endDate()})
        EXPECT_EQ(box->maskedText(), QStringLiteral("__-__-____")) << box->objectName().toStdString();
    rec->close();
    // Lets pending events run, so the list, refreshed after its record closes, holds the new row
    // before it is read.
    test::settle();
    ASSERT_EQ(l->grid()->rowCount(), 1);
    // Column 1 holds the number, column 3 the condominium's name and column 4 the type's
    // description.
    EXPECT_EQ(l->grid()->text(0, 1), QStringLiteral("1"));
    EXPECT_EQ(l->grid()->text(0, 3), QStringLiteral("Jardim do Mar"));
    EXPECT_EQ(l->grid()->text(0, 4), QStringLiteral("Fuga de água"));

    // A double click consults it, read-only.
    l->grid()->rowActivated(0);
    // The list's current record is now the consulting window opened by the double click.
    rec = qobject_cast<OccurrenceWindow*>(l->record());
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->windowTitle(), QStringLiteral("Consultar ocorrência"));
    EXPECT_EQ(rec->descriptionBox()->toPlainText(), QStringLiteral("Fuga na garagem"));
    EXPECT_EQ(rec->reporterBox()->currentText(), QStringLiteral("Marta Reis"));
    // In Consult mode the inputs are disabled, and so are save, delete and close occurrence.
    EXPECT_FALSE(rec->descriptionBox()->isEnabled());
    EXPECT_FALSE(cmd(rec, "Gravar")->isEnabled());
    EXPECT_FALSE(cmd(rec, "Eliminar")->isEnabled());
    EXPECT_FALSE(cmd(rec, "FecharOcorrencia")->isEnabled());
    rec->close();
    test::settle();
    // The list is closed before the shell, a stack object, goes out of scope.
    l->close();
}

// Each picker beside the record's boxes opens its list through the window
// registry, as a picker; the row double-clicked there goes into the box as
// a name typed there would (the condominium accepted with its payers
// offered, the phones shown), and the occurrence is saved with it.
TEST_P(OccurrenceWindowsTest, EachPickerOpensItsListAndTheRowChosenThereFillsTheBox)
{
    // The condominium and entity lists must be registered as well, or their pickers would have
    // nothing to open.
    condominiums::ui::registerWindows(registry_);
    entities::ui::registerWindows(registry_);
    // Every list a picker opens needs its own rights, all four granted here.
    for (const char* key : {"Condominio", "Pagador", "Contacto", "Fornecedor", "TipoOcorrencia"})
        test::setRights(db(), QStringLiteral("01"), QString::fromLatin1(key), 1, 1, 1, 1);
    db().exec(QStringLiteral("UPDATE TPagador SET Telefones = '210' WHERE CodPagador = ?"), {marta_});
    // A contact type, a contact with phone 930, a supplier with phone 220 and a second occurrence
    // type, so each picker has a row that differs from the box's default.
    const std::int64_t porteira = test::RowBuilder(QStringLiteral("TTipo"))
                                      .set(QStringLiteral("Descricao"), "Porteira")
                                      .insert(db(), QStringLiteral("CodTipo"));
    const std::int64_t rita = test::RowBuilder(QStringLiteral("TContacto"))
                                  .set(QStringLiteral("Nome"), "Rita Sousa")
                                  .set(QStringLiteral("CodTipo"), porteira)
                                  .set(QStringLiteral("Telefone"), "930")
                                  .insert(db(), QStringLiteral("CodContacto"));
    const std::int64_t canos = test::RowBuilder(QStringLiteral("TFornecedor"))
                                   .set(QStringLiteral("Nome"), "Canos Lda")
                                   .set(QStringLiteral("Telefones"), "220")
                                   .insert(db(), QStringLiteral("CodFornecedor"));
    const std::int64_t elevador = test::RowBuilder(QStringLiteral("TTipoOcorrencia"))
                                      .set(QStringLiteral("Descricao"), "Elevador parado")
                                      .insert(db(), QStringLiteral("idTipoOcorrencia"));
    OccurrenceWindow* rec = record(Mode::Insert, QString());
    // "Contactos", every contact offered.
    const auto contacts = [rec] {
        rec->contactsOption()->click();
        rec->filterBox()->click();
    };
    // The order of the cases matters. The condominium comes first so that reporters exist, and the
    // contact case comes after the payer case, so the saved reporter is the contact.
    const struct {
        const char* list;                   // the list the picker opens
        QString key;                        // the row chosen there
        std::function<void()> before;       // what the clerk does first
        const char* picker;                 // its button
        std::function<QString()> shown;     // the box, and its phones
    } cases[] = {
        {"frmCondominios", QStringLiteral("0031"), {}, "CmdRegCondominios",
         [rec] { return rec->condominiumBox()->currentText() + QStringLiteral(" / ") + rec->reporterBox()->itemText(0); }},
        {"frmPagadores", QString::number(marta_), {}, "Command3",
         [rec] { return rec->reporterBox()->currentText() + QStringLiteral(" / ") + rec->reporterPhones()->text(); }},
        {"frmGrelhaTipoOcorrencia", QString::number(elevador), {}, "CmdRegOcorrencia",
         [rec] { return rec->typeBox()->currentText(); }},
        {"frmFornecedores", QString::number(canos), {}, "CmdRegFornecedor",
         [rec] { return rec->supplierBox()->currentText() + QStringLiteral(" / ") + rec->supplierPhones()->text(); }},
        {"frmContactos", QString::number(rita), contacts, "Command3",
         [rec] { return rec->reporterBox()->currentText() + QStringLiteral(" / ") + rec->reporterPhones()->text(); }},
    };
    // Matched to the cases by position through `n`; the first entry shows that choosing 0031
    // offers its owner as the first reporter.
    const QStringList expected{QStringLiteral("0031 - Jardim do Mar / Marta Reis"), QStringLiteral("Marta Reis / 210"),
                               QStringLiteral("Elevador parado"), QStringLiteral("Canos Lda / 220"),
                               QStringLiteral("Rita Sousa / 930")};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        if (c.before)
            c.before();
        QString opened;
        bool found = false;
        // Handles the next modal list: it records which list opened, then double-clicks the chosen
        // key's row. If that row is missing, it closes the list instead, so the modal call returns
        // and the test only fails.
        test::whenModal<lumiro::ui::ListWindow>([&](lumiro::ui::ListWindow* list) {
            opened = list->objectName();
            const int row = list->grid()->rowOfKey(c.key);
            found = row >= 0;
            if (found)
                emit list->grid()->rowActivated(row);
            else
                list->close();
        });
        auto* button = test::child<QPushButton>(rec, c.picker);
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isEnabled());
        // The click opens the list modally, and the handler above answers it before `click`
        // returns; `settle` then lets the box take the choice.
        button->click();
        test::settle();
        EXPECT_EQ(opened, QString::fromLatin1(c.list));
        EXPECT_TRUE(found);
        EXPECT_EQ(c.shown(), expected[n++]);
    }
    // After the loop the reporter is the contact, because the last case replaced the payer; the
    // type and supplier keep their picked rows.
    EXPECT_EQ(rec->reporterBox()->key(), rita);
    EXPECT_EQ(rec->typeBox()->key(), elevador);
    EXPECT_EQ(rec->supplierBox()->key(), canos);

    EXPECT_EQ(answering(1, [&] { cmd(rec, "Gravar")->trigger(); }),
              QStringList{QStringLiteral("A ocorrência foi gravada com o número: 1")});
    // The saved row checks the keys and not only the texts shown: the contact source is stored as
    // "O" with the contact's key.
    const auto row = db().queryOne(QStringLiteral("SELECT CodCondominio, TipoContacto, CodContacto, idTipoOcorrencia, "
                                                  "CodFornecedor FROM TOcorrencia"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"CodCondominio"), QStringLiteral("0031"));
    EXPECT_EQ(row->text(u"TipoContacto"), QStringLiteral("O"));
    EXPECT_EQ(row->integer(u"CodContacto"), rita);
    EXPECT_EQ(row->integer(u"idTipoOcorrencia"), elevador);
    EXPECT_EQ(row->integer(u"CodFornecedor"), canos);

    // Consulting, the pickers take no input, as the boxes.
    OccurrenceWindow* shown = record(Mode::Consult, QStringLiteral("1"));
    // "Command3" covers both the payer picker and the contact picker.
    for (const char* name : {"CmdRegCondominios", "Command3", "CmdRegOcorrencia", "CmdRegFornecedor"}) {
        auto* b = test::child<QPushButton>(shown, name);
        ASSERT_TRUE(b) << name;
        EXPECT_FALSE(b->isEnabled()) << name;
    }
}

// A new firm has no occurrence type yet, and an occurrence needs one: the
// type's picker lets the clerk add one there and choose it, and the
// occurrence is saved with it.
TEST_P(OccurrenceWindowsTest, WithNoTypeYetOneIsAddedInTheTypesPickerAndChosen)
{
    // With no type left, the type box is empty, so `fill` leaves it unset and the save is refused
    // with the mandatory message.
    db().exec(QStringLiteral("DELETE FROM TTipoOcorrencia"));
    test::setRights(db(), QStringLiteral("01"), QStringLiteral("TipoOcorrencia"), 1, 1, 1, 1);
    OccurrenceWindow* rec = record(Mode::Insert, QString());
    fill(rec);
    EXPECT_EQ(answering(1, [&] { cmd(rec, "Gravar")->trigger(); }),
              QStringList{QStringLiteral("Ocorrência é obrigatória!")});

    // Starts at -1, so a list that never opens fails the check for zero rows.
    int before = -1;
    // Inside the modal type list: Insert opens a lookup record, the new name is saved, the record
    // closes, and `settle` lets the grid reload before the new row is double-clicked.
    test::whenModal<lumiro::ui::ListWindow>([&](lumiro::ui::ListWindow* list) {
        before = list->grid()->rowCount();
        cmd(list, "Inserir")->trigger();
        auto* type = qobject_cast<lumiro::ui::LookupWindow*>(list->record());
        if (!type) {
            ADD_FAILURE() << "the type's record";
            list->close();
            return;
        }
        type->nameBox()->setText(QStringLiteral("Fuga de gás"));
        type->button(lumiro::ui::RecordWindow::Save)->click();
        type->close();
        test::settle();
        // The table was emptied first, so the single id the query returns is the type just added.
        emit list->grid()->rowActivated(list->grid()->rowOfKey(
            db().scalar(QStringLiteral("SELECT idTipoOcorrencia FROM TTipoOcorrencia")).toText()));
    });
    auto* picker = test::child<QPushButton>(rec, "CmdRegOcorrencia");
    ASSERT_TRUE(picker);
    picker->click();
    test::settle();
    EXPECT_EQ(before, 0);
    EXPECT_EQ(rec->typeBox()->currentText(), QStringLiteral("Fuga de gás"));
    EXPECT_EQ(answering(1, [&] { cmd(rec, "Gravar")->trigger(); }),
              QStringList{QStringLiteral("A ocorrência foi gravada com o número: 1")});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TTipoOcorrencia.Descricao FROM TOcorrencia INNER JOIN TTipoOcorrencia "
                                         "ON TTipoOcorrencia.idTipoOcorrencia = TOcorrencia.idTipoOcorrencia"))
                  .toText(),
              QStringLiteral("Fuga de gás"));
}

// Four occurrences: numbers 1 to 3 of 0031, then one of 0040. Number 2 is concluded, so the active
// list shows 1, 3 and the 0040 one, three rows; "Todas" shows all four.
TEST_P(OccurrenceWindowsTest, TheListRefusesAFilterThatDoesNotReadAndOpensNothingOfACondominiumNotActive)
{
    for (int i = 0; i < 3; ++i)
        stored("0031 - Jardim do Mar");
    // A conclusion date alone takes number 2 off the active list.
    db().exec(QStringLiteral("UPDATE TOcorrencia SET Data_Conclusao = ? WHERE idOcorrencia = 2"), {QDate(2025, 6, 12)});
    const QString building = stored("0040 - Obra");
    OccurrenceListWindow* l = list();
    ASSERT_EQ(l->grid()->rowCount(), 3);

    // "Número" "=" "abc": refused, the grid kept.
    auto* field = test::child<QComboBox>(l, "cmbCampo");
    auto* value = test::child<QLineEdit>(l, "txtValor");
    ASSERT_TRUE(field && value);
    // Field index 0 is "Número" and condition index 3 is "=". A value that does not read as a
    // number gives one warning, and the grid keeps its three rows.
    field->setCurrentIndex(0);
    test::child<QComboBox>(l, "cmbCondicao")->setCurrentIndex(3);
    value->setText(QStringLiteral("abc"));
    EXPECT_EQ(answering(1, [&] { l->search(); }), QStringList{QStringLiteral("Valor inválido!")});
    EXPECT_EQ(l->grid()->rowCount(), 3);
    // "3" keeps only occurrence 3, whose number shows in column 1.
    value->setText(QStringLiteral("3"));
    l->search();
    ASSERT_EQ(l->grid()->rowCount(), 1);
    EXPECT_EQ(l->grid()->text(0, 1), QStringLiteral("3"));

    // "Todas": the concluded one too, and the caption changes.
    value->clear();
    // The value and condition are reset, so the number filter does not limit the full list.
    test::child<QComboBox>(l, "cmbCondicao")->setCurrentIndex(0);
    // Index 1 of the active box is "Todas"; `activated` is emitted by hand, as the clerk's pick
    // would, so the list reloads and the caption changes.
    l->activeBox()->setCurrentIndex(1);
    l->activeBox()->activated(1);
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Ocorrências"));
    EXPECT_EQ(l->grid()->rowCount(), 4);

    // The condominium under construction: nothing opens, by toolbar or double click.
    const int row = l->grid()->rowOfKey(building);
    ASSERT_GE(row, 0);
    // The row is selected so that the toolbar's Alterar acts on it.
    l->grid()->selectRow(row);
    const QString warning = QStringLiteral("O condomínio não está activo!\r\nPor favor coloque o condomínio no estado "
                                           "Activo para poder editar esta ocorrência.");
    // Each attempt shows the one warning and opens no record; the list stays enabled afterwards.
    EXPECT_EQ(answering(1, [&] { cmd(l, "Alterar")->trigger(); }), QStringList{warning});
    EXPECT_FALSE(l->record());
    EXPECT_EQ(answering(1, [&] { l->grid()->rowActivated(row); }), QStringList{warning});
    EXPECT_FALSE(l->record());
    EXPECT_TRUE(l->isEnabled());
}

// Enter in the value box searches without a separate call. With "=" on the number, "2" leaves one
// row.
TEST_P(OccurrenceWindowsTest, EnterInTheFilterValueSearchesAtOnce)
{
    for (int i = 0; i < 3; ++i)
        stored("0031 - Jardim do Mar");
    OccurrenceListWindow* l = list();
    ASSERT_EQ(l->grid()->rowCount(), 3);
    test::child<QComboBox>(l, "cmbCampo")->setCurrentIndex(0);
    test::child<QComboBox>(l, "cmbCondicao")->setCurrentIndex(3);
    // The value "2\n" is typed key by key; the result of `pressKeys` must be empty.
    EXPECT_TRUE(test::pressKeys(test::child<QLineEdit>(l, "txtValor"), QStringLiteral("2\n")).isEmpty());
    ASSERT_EQ(l->grid()->rowCount(), 1);
    EXPECT_EQ(l->grid()->text(0, 1), QStringLiteral("2"));
}

// A save that fails in the database must keep the Alter window open with its input, leave the
// stored text as it was, and close the window only once a save succeeds.
TEST_P(OccurrenceWindowsTest, AFailedAlterationKeepsTheWindowAndTheInput)
{
    const QString key = stored("0031 - Jardim do Mar", QStringLiteral("Antes"));
    OccurrenceWindow* rec = record(Mode::Alter, key);
    EXPECT_EQ(rec->windowTitle(), QStringLiteral("Alterar ocorrência"));
    EXPECT_EQ(rec->reporterBox()->key(), marta_);
    rec->descriptionBox()->setPlainText(QStringLiteral("Depois"));
    // Makes any update of TOcorrencia fail until `stopFailing`, so the save reaches the database
    // and fails there.
    test::failOn(db(), QStringLiteral("BEFORE UPDATE"), QStringLiteral("TOcorrencia"));
    // Only one message is expected; its text depends on the engine, so only the count is checked.
    const QStringList seen = answering(1, [&] { cmd(rec, "Gravar")->trigger(); });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(rec->isVisible());
    EXPECT_EQ(rec->descriptionBox()->toPlainText(), QStringLiteral("Depois"));
    test::stopFailing(db(), QStringLiteral("TOcorrencia"));
    EXPECT_EQ(OccurrenceRecord::read(db(), key.toLongLong())->descricao, QStringLiteral("Antes"));
    // Saved now, it closes.
    answering(0, [&] { cmd(rec, "Gravar")->trigger(); });
    EXPECT_FALSE(rec->isVisible());
    EXPECT_EQ(OccurrenceRecord::read(db(), key.toLongLong())->descricao, QStringLiteral("Depois"));
}

// The deletion is always confirmed, even with confirmations turned off, before and after a save in
// the same Insert window.
TEST_P(OccurrenceWindowsTest, TheDeletionIsAlwaysAskedAlsoAfterAnInsertion)
{
    test::setConfirmations(db(), false);
    OccurrenceWindow* rec = record(Mode::Insert, QString());
    // Nothing saved yet: nothing to delete.
    QStringList seen;
    // "Sim" answers the question; the empty answer takes the message that follows.
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QString()});
    cmd(rec, "Eliminar")->trigger();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Confirma eliminar ocorrência?"), QStringLiteral("Registo inexistente!")}));
    // After the save the form is emptied, yet the next Eliminar acts on occurrence 1: the window
    // keeps the key it last saved.
    fill(rec);
    answering(1, [&] { cmd(rec, "Gravar")->trigger(); });
    seen.clear();
    // Answered "Não": only the question is shown, and occurrence 1 remains.
    test::answerMessageBoxes(&seen, {QStringLiteral("Não")});
    cmd(rec, "Eliminar")->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("Confirma eliminar ocorrência?")});
    EXPECT_TRUE(OccurrenceRecord::read(db(), 1));
    seen.clear();
    test::answerMessageBoxes(&seen, {QStringLiteral("Sim"), QString()});
    cmd(rec, "Eliminar")->trigger();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Confirma eliminar ocorrência?"), QStringLiteral("Registo eliminado!")}));
    EXPECT_FALSE(OccurrenceRecord::read(db(), 1));
    // A successful deletion hides the record window.
    EXPECT_FALSE(rec->isVisible());
    // The next number is not the deleted one.
    EXPECT_EQ(stored("0031 - Jardim do Mar"), QStringLiteral("2"));
}

// "GravarImprimir" saves, shows one message, previews report 78 holding one sheet for occurrence
// 1, and then empties the form as a plain save does.
TEST_P(OccurrenceWindowsTest, GravarImprimirPreviewsTheSheetOfTheOccurrenceSaved)
{
    occurrences::registerReports(reports());
    OccurrenceWindow* rec = record(Mode::Insert, QString());
    fill(rec);
    answering(1, [&] { cmd(rec, "GravarImprimir")->trigger(); });
    // `presenter` collects previews instead of showing them, so they can be counted and read.
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    EXPECT_EQ(test::presenter().previews().back().number, 78);
    const auto* sheets = test::presenter().previews().back().values.findList(QStringLiteral("ocorrencias"));
    ASSERT_TRUE(sheets);
    ASSERT_EQ(sheets->size(), 1u);
    EXPECT_EQ(sheets->front().text(QStringLiteral("numero")), QStringLiteral("1"));
    EXPECT_TRUE(rec->condominiumBox()->currentText().isEmpty());
}

// Compares the text of the printed sheet with a stored golden file. The firm's name holds an
// ampersand and accents, the cost uses a decimal comma, and the report's moment is fixed, so the
// page text does not change between runs.
TEST_P(OccurrenceWindowsTest, TheSheetMatchesItsStoredTexts)
{
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
    occurrences::registerReports(reports());
    const std::int64_t canos = test::RowBuilder(QStringLiteral("TFornecedor"))
                                   .set(QStringLiteral("Nome"), "Canos Lda")
                                   .insert(db(), QStringLiteral("CodFornecedor"));
    OccurrenceForm f = OccurrenceRecord::empty(QDateTime(QDate(2025, 6, 10), QTime(9, 15)));
    f.condominio = QStringLiteral("0031 - Jardim do Mar");
    f.contacto = QStringLiteral("Marta Reis");
    f.tipo = QStringLiteral("Fuga de água");
    f.descricao = QStringLiteral("Fuga na garagem, junto ao lugar 12");
    f.codFornecedor = canos;
    f.fornecedor = QStringLiteral("Canos Lda");
    f.dataComunicacao = QStringLiteral("10-06-2025");
    f.horaComunicacao = QStringLiteral("10:00");
    f.tecnico = QStringLiteral("Sr. Costa");
    f.dataInicio = QStringLiteral("11-06-2025");
    f.horaInicio = QStringLiteral("08:30");
    f.custo = QStringLiteral("1234,5");
    f.documento = QStringLiteral("FT 2025/17");
    const records::Result saved = OccurrenceRecord::save(session(), Mode::Insert, f);
    ASSERT_TRUE(saved.isDone());
    // A fixed printing moment, so the printed date and time match the golden text.
    const report::ReportContext at{0, QString(), QDateTime(QDate(2025, 6, 12), QTime(18, 5))};
    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("78.pdf"));
    lumiro::ui::report::reportPresenter().writePdf(
        session(), {78, QString(), reports().build(kOccurrenceSheet, db(), OccurrenceSheetOptions{saved.key.toLongLong()}, at)},
        pdf);
    // Pages are joined with a marker line and end with a newline, in the golden file's layout.
    const QString actual = test::pdfPages(pdf).join(QStringLiteral("\n<página>\n")) + QLatin1Char('\n');
    ASSERT_FALSE(actual.trimmed().isEmpty()) << "pdftotext gave nothing";
    // The third argument is true only on the SQLite backend.
    test::expectGolden(actual, QStringLiteral(LUMIRO_GOLDEN_DIR "/occurrences-78-occurrence-sheet.txt"),
                       GetParam() == db::Backend::Sqlite);
}

// Closing and saving an occurrence of an equipment offers a maintenance task. The task goes to the
// equipment's next ticked month after the registration's: registered in June, with February and
// November ticked, it falls in November, on the 10th, the registration's day, not the 12th it was
// closed.
TEST_P(OccurrenceWindowsTest, ARecordClosedAndSavedOffersTheMaintenanceInTheAgenda)
{
    test::setRights(db(), QStringLiteral("01"), QStringLiteral("Agenda"), 1, 1, 1, 1);
    test::RowBuilder(QStringLiteral("TFornecedor")).set(QStringLiteral("Nome"), "Elevadores Lda").insert(db());
    test::RowBuilder(QStringLiteral("TEquipamento"))
        .set(QStringLiteral("CodEquipamento"), "EL1")
        .set(QStringLiteral("CodCondominio"), "0031")
        .set(QStringLiteral("Descricao"), "Elevador")
        .set(QStringLiteral("Fevereiro"), 1)
        .set(QStringLiteral("Novembro"), 1)
        .insert(db());
    OccurrenceWindow* rec = record(Mode::Insert, QString());
    fill(rec);
    // Equipment EL1 belongs to 0031, so it is the only item offered once 0031 is chosen.
    ASSERT_EQ(rec->equipmentBox()->count(), 1);
    rec->equipmentBox()->setCurrentIndex(0);
    // The only supplier sits at index 0; `activated` is emitted so the record takes it, as a
    // clerk's pick would.
    rec->supplierBox()->setCurrentIndex(0);
    rec->supplierBox()->activated(0);
    rec->descriptionBox()->setPlainText(QStringLiteral("Parado no 3.º andar"));

    // Closed on the 12th at 16:00: the notice, start and conclusion take it.
    test::whenModal<lumiro::occurrences::ui::OccurrenceClosingDialog>([](lumiro::occurrences::ui::OccurrenceClosingDialog* d) {
        d->dateBox()->setMaskedText(QStringLiteral("12-06-2025"));
        d->timeBox()->setMaskedText(QStringLiteral("16:00"));
        d->closeOccurrence();
    });
    cmd(rec, "FecharOcorrencia")->trigger();
    EXPECT_EQ(rec->noticeDate()->maskedText(), QStringLiteral("12-06-2025"));
    EXPECT_EQ(rec->endDate()->maskedText(), QStringLiteral("12-06-2025"));
    EXPECT_EQ(rec->endTime()->maskedText(), QStringLiteral("16:00"));

    // Saved: the number, then the maintenance question, then the task window
    // on the next month ticked after the registration's.
    QDateTime taskDate;
    QString notes, condominium;
    // Reads the task window offered after the save, then closes it, so the save call returns.
    test::whenModalWindow([](QWidget* w) { return w->objectName() == QStringLiteral("frmAgenda"); },
                          [&](QWidget* w) {
                              auto* agenda = qobject_cast<AgendaWindow*>(w);
                              ASSERT_TRUE(agenda);
                              taskDate = agenda->dateBox()->dateTime();
                              notes = agenda->notesBox()->toPlainText();
                              condominium = agenda->condominiumBox()->currentText();
                              w->close();
                          });
    // Two messages are answered: the number, then the maintenance question; the task window opens
    // after the second.
    const QStringList seen = answering(2, [&] { cmd(rec, "Gravar")->trigger(); });
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], QStringLiteral("A ocorrência foi gravada com o número: 1"));
    EXPECT_EQ(seen[1], QStringLiteral("Pretende agendar uma nova tarefa de manutenção?"));
    EXPECT_EQ(taskDate.date(), QDate(2025, 11, 10));
    // The notes gather the type, equipment, description and supplier, one per line.
    EXPECT_EQ(notes, QStringLiteral("Tipo de ocorrência: Fuga de água\nEquipamento: Elevador\nDescrição: Parado no 3.º andar\n"
                                    "Fornecedor: Elevadores Lda"));
    EXPECT_TRUE(condominium.startsWith(QStringLiteral("0031")));
    const auto row = db().queryOne(QStringLiteral("SELECT * FROM TOcorrencia"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->date(u"Data_Conclusao"), QDate(2025, 6, 12));
    // The participation hour stored is the closing hour given in the dialog.
    EXPECT_EQ(row->text(u"Hora_Participacao"), QStringLiteral("16:00"));
    EXPECT_EQ(row->text(u"CodEquipamento"), QStringLiteral("EL1"));
}

// The query window lists, prints and exports the same occurrences in one period: its Exportar
// command shows only after a search finds rows, its print is report 79, and its export is a CSV
// file readable only by its owner.
TEST_P(OccurrenceWindowsTest, TheQueryListsPrintsAndExportsTheSameOccurrences)
{
    occurrences::registerReports(reports());
    const QString first = stored("0031 - Jardim do Mar", QStringLiteral("Primeira"));
    stored("0031 - Jardim do Mar", QStringLiteral("Segunda"));
    db().exec(QStringLiteral("UPDATE TOcorrencia SET Tecnico = ? WHERE idOcorrencia = ?"),
              {QStringLiteral("Sr. Costa"), first.toLongLong()});
    // The query window's double click needs this registration.
    ASSERT_TRUE(registry_.has(QStringLiteral("frmGrelhaListagem")));
    auto* w = new OccurrenceQueryWindow(session(), &registry_);
    windows_.emplace_back(w);
    test::activate(w);
    EXPECT_FALSE(w->command(OccurrenceQueryWindow::Exportar)->isVisible());

    // Nothing this month: the warning, no export.
    EXPECT_EQ(answering(1, [&] { w->visualizar(); }), QStringList{QStringLiteral("Não existem registos nestas condições!")});
    EXPECT_FALSE(w->command(OccurrenceQueryWindow::Exportar)->isVisible());
    w->firstDayBox()->setMaskedText(QStringLiteral("01-06-2025"));
    w->lastDayBox()->setMaskedText(QStringLiteral("30-06-2025"));
    ASSERT_TRUE(w->visualizar());
    ASSERT_EQ(w->grid()->rowCount(), 2);
    EXPECT_TRUE(w->command(OccurrenceQueryWindow::Exportar)->isVisible());

    // Printed: the summary of the same two, then the grid read again.
    test::presenter().reset();
    // Printing counts the same two rows and leaves the grid as it was.
    w->imprimir();
    ASSERT_EQ(test::presenter().previews().size(), 1u);
    EXPECT_EQ(test::presenter().previews().back().number, 79);
    EXPECT_EQ(test::presenter().previews().back().values.text(QStringLiteral("contagem")), QStringLiteral("2"));
    EXPECT_EQ(w->grid()->rowCount(), 2);

    // Exported with the hidden columns; cancelled writes nothing.
    const QTemporaryDir dir;
    QString target;
    // The chooser stands in for the file dialog; an empty path means cancelled, so the export
    // writes nothing and shows no message.
    w->setChooser([&](QWidget*) { return target; });
    EXPECT_TRUE(answering(0, [&] { w->exportar(); }).isEmpty());
    target = dir.filePath(QStringLiteral("ocorrencias.csv"));
    {
        // Names and telephone numbers: for the user only, whatever the umask.
        test::PermissiveUmask umask;
        EXPECT_EQ(answering(1, [&] { w->exportar(); }), QStringList{QStringLiteral("Exportação concluída!")});
    }
    EXPECT_EQ(test::permissionBits(target), 0600);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Fields are quoted and end with ';'. The technician is one of the columns exported though not
    // shown in the grid.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Sr. Costa\";")));
    // Three CRLF line ends: a header line plus one line for each of the two occurrences.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 3);
    // A folder that does not exist makes the export fail with its error message.
    target = dir.filePath(QStringLiteral("em falta/ocorrencias.csv"));
    EXPECT_EQ(answering(1, [&] { w->exportar(); }), QStringList{QStringLiteral("Ocorreu um erro durante a exportação.")});

    // Delete clears a pick; "Estados" shows the states' help.
    w->condominiumBox()->setCurrentIndex(0);
    // The Delete key clears the condominium pick, both in the box and in the criteria.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w->condominiumBox(), &del);
    EXPECT_EQ(w->condominiumBox()->currentIndex(), -1);
    EXPECT_TRUE(w->criteria().condominio.isEmpty());
    w->command(OccurrenceQueryWindow::Estados)->trigger();
    // The states' help is a child list of the query window, with 23 lines.
    auto* help = w->findChild<QListWidget*>(QStringLiteral("FrmHelp"));
    ASSERT_TRUE(help);
    EXPECT_EQ(help->count(), 23);
    EXPECT_EQ(help->item(0)->text(), QStringLiteral("     Por PARTICIPAR"));
    help->close();

    // A double click consults the occurrence.
    w->grid()->rowActivated(0);
    // The consulting window opens as a child of the query window, not through a list's `record()`.
    auto* rec = w->findChild<OccurrenceWindow*>();
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->windowTitle(), QStringLiteral("Consultar ocorrência"));
    rec->close();
}

// Compares the printed summary of June with its golden file. Occurrence 2 costs 123450 cents,
// which is 1234,50, so both the total and the decimal comma appear; the report's moment is fixed.
TEST_P(OccurrenceWindowsTest, TheSummaryMatchesItsStoredTexts)
{
    db().exec(QStringLiteral("UPDATE TLicenca SET Nome = ?"), {QStringLiteral("Gestão & Condomínios, Lda")});
    occurrences::registerReports(reports());
    stored("0031 - Jardim do Mar", QStringLiteral("Primeira"));
    stored("0031 - Jardim do Mar", QStringLiteral("Segunda"));
    db().exec(QStringLiteral("UPDATE TOcorrencia SET Custo = ? WHERE idOcorrencia = 2"), {Money::fromCents(123450)});
    OccurrenceSheetOptions options;
    // The summary takes the same criteria as the query window; only the period's two days are set.
    options.criteria = OccurrenceCriteria{};
    options.criteria->deBox = QStringLiteral("01-06-2025");
    options.criteria->ateBox = QStringLiteral("30-06-2025");
    const report::ReportContext at{0, QString(), QDateTime(QDate(2025, 6, 12), QTime(18, 5))};
    const QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("79.pdf"));
    lumiro::ui::report::reportPresenter().writePdf(session(), {79, QString(), reports().build(kOccurrenceSummary, db(), options, at)},
                                                   pdf);
    const QString actual = test::pdfPages(pdf).join(QStringLiteral("\n<página>\n")) + QLatin1Char('\n');
    ASSERT_FALSE(actual.trimmed().isEmpty()) << "pdftotext gave nothing";
    test::expectGolden(actual, QStringLiteral(LUMIRO_GOLDEN_DIR "/occurrences-79-occurrence-summary.txt"),
                       GetParam() == db::Backend::Sqlite);
}

// Runs every test above once on each database engine; `GetParam` gives the engine.
LUMIRO_BOTH_ENGINES(OccurrenceWindowsTest);
