// The occurrence windows driven by the keyboard alone, as a clerk types:
// where Enter, Tab, Backspace, Escape and "." lead in the occurrence record,
// its closing window, the occurrence query, the equipment record and the
// agenda's task, what each refusal says and which box keeps the focus.
#include "core/Formats.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"
#include "occurrences/OccurrenceRecord.h"
#include "occurrences/ui/EquipmentWindows.h"
#include "occurrences/ui/OccurrenceClosingDialog.h"
#include "occurrences/ui/OccurrenceQueryWindow.h"
#include "occurrences/ui/OccurrenceRecordWindows.h"
#include "occurrences/ui/OccurrenceWindows.h"
#include "support/Fixtures.h"
#include "support/KeyDriving.h"
#include "support/WidgetTest.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace lumiro;
using namespace lumiro::occurrences;
using lumiro::occurrences::ui::OccurrenceWindow;
using lumiro::test::cmd;
using records::Mode;
using lumiro::test::KeyCase;

namespace {

class OccurrenceKeysTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::userAtWork(db(), session(), QStringLiteral("01"), QStringLiteral("Rui"),
                         {OccurrenceRecord::rightsKey(), EquipmentRecord::rightsKey()});
        test::addCondominium(db(), QStringLiteral("0031"), QStringLiteral("Jardim do Mar"));
        const std::int64_t marta = test::addPayer(db(), QStringLiteral("Marta Reis"));
        test::addFraction(db(), QStringLiteral("0031"), {.codigo = QStringLiteral("A"), .proprietario = marta});
        test::RowBuilder(QStringLiteral("TTipoOcorrencia")).set(QStringLiteral("Descricao"), "Fuga de agua").insert(db());
        test::RowBuilder(QStringLiteral("TFornecedor")).set(QStringLiteral("Nome"), "Canos Lda").insert(db());
        test::RowBuilder(QStringLiteral("TTipoEquipamento")).set(QStringLiteral("Descricao"), "Elevador").insert(db());
        test::addZone(db(), QStringLiteral("0031"), QStringLiteral("Norte"));
        test::RowBuilder(QStringLiteral("TEquipamento"))
            .set(QStringLiteral("CodEquipamento"), "EQ-1")
            .set(QStringLiteral("CodCondominio"), "0031")
            .set(QStringLiteral("Descricao"), "Elevador norte")
            .insert(db());
        occurrences::ui::registerWindows(registry_);
    }
    void TearDown() override { open_.reset(); }

    OccurrenceWindow* record(Mode mode = Mode::Insert, const QString& key = QString())
    {
        open_ = std::make_unique<OccurrenceWindow>(session(), &registry_, mode, QStringList{key}, key,
                                                   QDateTime(QDate(2025, 6, 10), QTime(9, 15)));
        EXPECT_TRUE(test::activate(open_.get()));
        return static_cast<OccurrenceWindow*>(open_.get());
    }

    lumiro::ui::WindowRegistry registry_;
    std::unique_ptr<QWidget> open_;
};

} // namespace

// The occurrence record: Enter moves on from the date, time, technician and
// cost boxes; each box left with what it cannot take says so and keeps the
// focus; "." types the cost's comma; Escape closes without a question; an
// apostrophe becomes the acute accent in the names and descriptions.
TEST_P(OccurrenceKeysTest, TheRecordsKeysMoveOnAndARefusedBoxKeepsTheFocus)
{
    const KeyCase cases[] = {
        // The named boxes take only what their lists hold.
        {{{"cboCondominio", "0099\n"}}, "cboCondominio", {"Condomínio inexistente!"}},
        {{{"cboOcorrencia", "Nada\n"}}, "cboOcorrencia", {"Ocorrência inexistente!"}},
        {{{"txtFornecedor", "Nada\t"}}, "txtFornecedor", {"Terceiro inexistente!"}},
        // A part of a name and one Enter: the completion taken, checked
        // and left.
        {{{"cboCondominio", "00\n"}}, "optInquilino", {}, "cboCondominio", "0031 - Jardim do Mar"},
        {{{"cboCondominio", "00\n"}, {"optInquilino", " "}, {"cboContacto", "ma\n"}}, "cboOcorrencia", {},
         "cboContacto", "Marta Reis"},
        {{{"cboOcorrencia", "fu\n"}}, "cboEquipamento", {}, "cboOcorrencia", "Fuga de agua"},
        {{{"txtFornecedor", "ca\n"}}, "mskDataComunicacao", {}, "txtFornecedor", "Canos Lda"},
        {{{"optOutro", " "}, {"cboContacto", "Nada\n"}}, "cboContacto", {"Contacto inexistente!"}},
        // The dates and times: a date that is not one keeps the focus; Enter
        // walks the notice's date and time to the technician, the start's and
        // the conclusion's date and time, then the intervention's description.
        {{{"mskDataComunicacao", "32012025\n"}}, "mskDataComunicacao", {"Data inválida!"}},
        {{{"mskDataComunicacao", "01022025\n1030\n"}}, "txtTecnico", {}, "mskHoraComunicacao", "10:30"},
        {{{"txtTecnico", "Rui\n01022025\n1030\n02022025\n1100\n"}}, "txtDescInter", {}, "mskHoraFimInt", "11:00"},
        // The cost: "." types the comma, Enter goes on to the document; left
        // empty it reads 0.
        {{{"mkbCusto", "12.5\n"}}, "txtDocumento", {}, "mkbCusto", "12,5"},
        {{{"mkbCusto", "7\b\t"}}, "txtDocumento", {}, "mkbCusto", "0"},
        // An apostrophe never reaches a name or a description.
        {{{"txtTecnico", "O'Neil"}}, "txtTecnico", {}, "txtTecnico", "O´Neil"},
        {{{"txtDocumento", "F'1"}}, "txtDocumento", {}, "txtDocumento", "F´1"},
        {{{"cboCondominio", "'"}}, "cboCondominio", {}, "cboCondominio", "´"},
        {{{"cboContacto", "'"}}, "cboContacto", {}, "cboContacto", "´"},
        {{{"cboOcorrencia", "'"}}, "cboOcorrencia", {}, "cboOcorrencia", "´"},
        {{{"txtFornecedor", "'"}}, "txtFornecedor", {}, "txtFornecedor", "´"},
        {{{"txtDescricaoOcor", "Porta d'entrada"}}, "txtDescricaoOcor", {}, "txtDescricaoOcor", "Porta d´entrada"},
        {{{"txtDescInter", "Troca d'uma torneira"}}, "txtDescInter", {}, "txtDescInter", "Troca d´uma torneira"},
        // Escape closes the record at once, what was typed unsaved.
        {{{"txtTecnico", "Rui\x1b"}}, "", {}},
        {{{"cboCondominio", "0031 - Jardim do Mar\x1b"}}, "", {}},
        // Without a word either for what the box left would refuse.
        {{{"cboCondominio", "0099\x1b"}}, "", {}},
        {{{"mskDataComunicacao", "3201\x1b"}}, "", {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.steps.front().first) + " " + c.steps.back().second);
        QPointer<QWidget> w = record();
        test::expectKeyCase(w, c);
        // The window goes as it is, without checking the box it leaves.
        if (w)
            for (QLineEdit* box : w->findChildren<QLineEdit*>())
                box->blockSignals(true);
        open_.reset();
    }
}

// "Gravar" checks the boxes in the order of the form and focuses the box
// each refusal names: condominium, reporter, type, then the supplier and the
// notice's date and time once the intervention is filled in.
TEST_P(OccurrenceKeysTest, TheSaveRefusesInTheFormsOrderAndFocusesTheBoxConcerned)
{
    const struct {
        std::vector<std::pair<const char*, const char*>> typed; // boxes filled by keys before "Gravar"
        const char* message;
        const char* focused;
    } cases[] = {
        {{}, "Condomínio é obrigatório!", "cboCondominio"},
        {{{"cboCondominio", "0031 - Jardim do Mar\t"}}, "Condómino é obrigatório!", "cboContacto"},
        {{{"cboCondominio", "0031 - Jardim do Mar\t"}, {"cboContacto", "Marta Reis\t"}},
         "Ocorrência é obrigatória!", "cboOcorrencia"},
        {{{"cboCondominio", "0031 - Jardim do Mar\t"}, {"cboContacto", "Marta Reis\t"},
          {"cboOcorrencia", "Fuga de agua\t"}, {"txtTecnico", "Rui\t"}},
         "Quando que se registam dados da intervenção, é necessário indicar um fornecedor.", "txtFornecedor"},
        {{{"cboCondominio", "0031 - Jardim do Mar\t"}, {"cboContacto", "Marta Reis\t"},
          {"cboOcorrencia", "Fuga de agua\t"}, {"txtTecnico", "Rui\t"}, {"txtFornecedor", "Canos Lda\t"}},
         "Não preencheu correctamente os campos de registo!", "mskDataComunicacao"},
        {{{"cboCondominio", "0031 - Jardim do Mar\t"}, {"cboContacto", "Marta Reis\t"},
          {"cboOcorrencia", "Fuga de agua\t"}, {"txtFornecedor", "Canos Lda\t"}, {"mskDataComunicacao", "01062025\t"},
          {"mskDatainicioInt", "02062025\t"}},
         "Não preencheu correctamente os campos de registo!", "mskHoraComunicacao"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        QPointer<QWidget> w = record();
        for (const auto& [box, keys] : c.typed)
            EXPECT_TRUE(test::pressKeys(test::child<QWidget>(w, box), QString::fromUtf8(keys)).isEmpty()) << box;
        const QStringList seen = test::answering(1, [&] { cmd(w, "Gravar")->trigger(); });
        test::settle();
        EXPECT_EQ(seen, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(test::focusedName(w), QString::fromLatin1(c.focused));
        open_.reset();
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TOcorrencia")).toInt(), 0);
}

// Entering the cost box selects its whole text, by the keys and by a click
// in the middle of it, so that what is typed replaces the cost; "Limpar"
// brings the focus back to the condominium, the registration date's unlock
// to that date.
TEST_P(OccurrenceKeysTest, TheCostIsSelectedWholeAsItIsEnteredAndCommandsPutTheFocusWhereTheFormStarts)
{
    OccurrenceWindow* w = record();
    QLineEdit* custo = w->costBox();
    test::pressKeys(custo, QStringLiteral("12.5\n"));
    ASSERT_EQ(custo->text(), QStringLiteral("12,5"));
    // Tab back into it from the document.
    test::pressKeys(w->documentBox(), QString());
    QTest::keyClick(w->documentBox(), Qt::Key_Tab, Qt::ShiftModifier);
    test::settle();
    EXPECT_EQ(test::focusedName(w), QStringLiteral("mkbCusto"));
    EXPECT_EQ(custo->selectedText(), QStringLiteral("12,5"));
    // A click in the middle of the cost, from another box.
    w->documentBox()->setFocus();
    test::settle();
    QTest::mouseClick(custo, Qt::LeftButton, {}, QPoint(custo->width() / 2, custo->height() / 2));
    test::settle();
    EXPECT_TRUE(custo->hasFocus());
    EXPECT_EQ(custo->selectedText(), QStringLiteral("12,5"));
    // ... and what is typed then replaces it.
    QTest::keyClicks(custo, QStringLiteral("8"));
    EXPECT_EQ(custo->text(), QStringLiteral("8"));

    // "Limpar" empties the form and goes back to the condominium.
    w->technicianBox()->setFocus();
    cmd(w, "Limpar")->trigger();
    test::settle();
    EXPECT_EQ(test::focusedName(w), QStringLiteral("cboCondominio"));
    // "Alterar data de registo", answered "Sim", opens the date to the keys.
    const QStringList asked = test::answering(1, [&] { cmd(w, "AlterarDataRegisto")->trigger(); });
    test::settle();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Alterar a data de registo da ocorrência?")});
    EXPECT_EQ(test::focusedName(w), QStringLiteral("mskDataOcorrencia"));
}

// The query's date criterion by keys: choosing the day goes to its box,
// which proposes today with its day selected; choosing the interval, or
// Ctrl+N in the mode box, goes to the interval's first box with its day and
// month selected (all of it when it holds no date); a day left that is not
// a date is refused, emptied, and keeps the focus; "Limpar" leaves the
// focus one control before the interval's first box, on the mode box.
TEST_P(OccurrenceKeysTest, TheQuerysDatesAreChosenAndEnteredByKeys)
{
    auto* w = new occurrences::ui::OccurrenceQueryWindow(session(), &registry_);
    open_.reset(w);
    ASSERT_TRUE(test::activate(w));
    const QString today = formats::dataMascara(QDate::currentDate());
    QComboBox* mode = w->dateModeBox();
    lumiro::ui::MaskedBox* first = w->firstDayBox();

    // Ctrl+N in the interval's mode goes to its first day.
    test::pressKeys(mode, QString());
    QTest::keyClick(mode, Qt::Key_N, Qt::ControlModifier);
    test::settle();
    EXPECT_EQ(test::focusedName(w), QStringLiteral("mskdatainicial"));
    EXPECT_EQ(first->selectedText(), first->maskedText().left(5));
    // "D" chooses the day: its box, today, the day selected.
    EXPECT_TRUE(test::pressKeys(mode, QStringLiteral("D")).isEmpty());
    EXPECT_EQ(mode->currentIndex(), 0);
    EXPECT_EQ(test::focusedName(w), QStringLiteral("mskdia"));
    EXPECT_EQ(w->dayBox()->maskedText(), today);
    EXPECT_EQ(w->dayBox()->selectedText(), today.left(2));
    // A day that is not one: refused, emptied, kept.
    EXPECT_EQ(test::pressKeys(w->dayBox(), QStringLiteral("31022025\t")), QStringList{QStringLiteral("Data inválida!")});
    EXPECT_EQ(test::focusedName(w), QStringLiteral("mskdia"));
    EXPECT_EQ(w->dayBox()->maskedText(), today) << "entered again, it proposes today";
    // Ctrl+N in the day's mode goes to the day.
    test::pressKeys(mode, QString());
    QTest::keyClick(mode, Qt::Key_N, Qt::ControlModifier);
    test::settle();
    EXPECT_EQ(test::focusedName(w), QStringLiteral("mskdia"));
    // Down chooses the interval: its first box; the last box by a click.
    test::pressKeys(mode, QString());
    QTest::keyClick(mode, Qt::Key_Down);
    test::settle();
    EXPECT_EQ(mode->currentIndex(), 1);
    EXPECT_EQ(test::focusedName(w), QStringLiteral("mskdatainicial"));
    EXPECT_EQ(first->selectedText(), QStringLiteral("01-") + today.mid(3, 2));
    lumiro::ui::MaskedBox* last = w->lastDayBox();
    QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(last->width() - 4, last->height() / 2));
    test::settle();
    EXPECT_EQ(last->selectedText(), today.left(5));
    last->setMaskedText(QStringLiteral("31-02-2025"));
    first->setFocus();
    QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(4, last->height() / 2));
    test::settle();
    EXPECT_EQ(last->selectedText(), QStringLiteral("31-02-2025"));

    // "Limpar": the interval again, the focus on the mode box.
    mode->setCurrentIndex(0);
    w->dayBox()->setFocus();
    w->limpar();
    test::settle();
    EXPECT_EQ(mode->currentIndex(), 1);
    EXPECT_EQ(test::focusedName(w), QStringLiteral("cboDataOcorencia"));
}

// The equipment record by keys: a list or date box left with what it cannot
// take says so and keeps the focus, Enter moves on from a date, an
// apostrophe becomes the acute accent in its texts and lists, Escape
// closes; "Gravar" refuses in the form's order, focusing each box, and a
// code already used goes back to the code.
TEST_P(OccurrenceKeysTest, TheEquipmentRecordsKeysAndRefusalsKeepTheFocusWhereTheyBelong)
{
    const auto open = [this] {
        open_ = std::make_unique<occurrences::ui::EquipmentWindow>(session(), &registry_, Mode::Insert, QStringList(),
                                                                   QString(), QDate(2025, 6, 10));
        EXPECT_TRUE(test::activate(open_.get()));
        return open_.get();
    };
    const KeyCase cases[] = {
        {{{"cboCondominio", "0099\n"}}, "cboCondominio", {"Condomínio inexistente!"}},
        {{{"cboCondominio", "0031 - Jardim do Mar\n"}, {"cboZona", "Sul\t"}}, "cboZona", {"Zona inexistente!"}},
        {{{"cboFornecedor", "Nada\n"}}, "cboFornecedor", {"Fornecedor inexistente!"}},
        // A part of a name and one Enter: the completion taken, checked
        // and left.
        {{{"cboTipoEquipamento", "el\n"}}, "CmdRegTpoEquipamento", {}, "cboTipoEquipamento", "Elevador"},
        {{{"cboCondominio", "00\n"}}, "cboZona", {}, "cboCondominio", "0031 - Jardim do Mar"},
        {{{"cboCondominio", "00\n"}, {"cboZona", "no\n"}}, "txtLocalizacao", {}, "cboZona", "Norte"},
        {{{"cboFornecedor", "ca\n"}}, "mskDataInicio", {}, "cboFornecedor", "Canos Lda"},
        {{{"mskDataAquisicao", "31022025\n"}}, "mskDataAquisicao", {"Data inválida!"}},
        {{{"mskDataAquisicao", "01022025\n"}}, "txtFabricante", {}, "mskDataAquisicao", "01-02-2025"},
        {{{"mskDataInicio", "3102\t"}}, "mskDataInicio", {"Data inválida!"}},
        {{{"txtNome", "Porta d'entrada"}}, "txtNome", {}, "txtNome", "Porta d´entrada"},
        {{{"txtObs", "Ver'"}}, "txtObs", {}, "txtObs", "Ver´"},
        {{{"cboTipoEquipamento", "'"}}, "cboTipoEquipamento", {}, "cboTipoEquipamento", "´"},
        {{{"cboCondominio", "'"}}, "cboCondominio", {}, "cboCondominio", "´"},
        {{{"cboZona", "'"}}, "cboZona", {}, "cboZona", "´"},
        {{{"cboFornecedor", "'"}}, "cboFornecedor", {}, "cboFornecedor", "´"},
        {{{"txtCodigo", "EQ-9\x1b"}}, "", {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.steps.back().first) + " " + c.steps.back().second);
        QPointer<QWidget> w = open();
        test::expectKeyCase(w, c);
        // The window goes as it is, without checking the box it leaves.
        if (w)
            for (QLineEdit* box : w->findChildren<QLineEdit*>())
                box->blockSignals(true);
        open_.reset();
    }

    const struct {
        std::vector<std::pair<const char*, const char*>> typed;
        const char* message;
        const char* focused;
    } saves[] = {
        {{}, "Código é obrigatório!", "txtCodigo"},
        {{{"txtCodigo", "EQ-2"}}, "Nome é obrigatório!", "txtNome"},
        {{{"txtCodigo", "EQ-2"}, {"txtNome", "Bomba"}}, "Tipo de equipamento é obrigatório!", "cboTipoEquipamento"},
        {{{"txtCodigo", "EQ-2"}, {"txtNome", "Bomba"}, {"cboTipoEquipamento", "Elevador\t"}},
         "Condomínio é obrigatório!", "cboCondominio"},
        {{{"txtCodigo", "EQ-1"}, {"txtNome", "Bomba"}, {"cboTipoEquipamento", "Elevador\t"},
          {"cboCondominio", "0031 - Jardim do Mar\t"}},
         "Este código já se encontra associado a outro equipamento. Por favor altere.", "txtCodigo"},
    };
    for (const auto& c : saves) {
        SCOPED_TRACE(c.message);
        QPointer<QWidget> w = open();
        for (const auto& [box, keys] : c.typed)
            EXPECT_TRUE(test::pressKeys(test::child<QWidget>(w, box), QString::fromUtf8(keys)).isEmpty()) << box;
        test::child<QWidget>(w, "txtLocalizacao")->setFocus();
        const QStringList seen = test::answering(1, [&] { cmd(w, "Gravar")->trigger(); });
        test::settle();
        EXPECT_EQ(seen, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(test::focusedName(w), QString::fromLatin1(c.focused));
        open_.reset();
    }
}

// The closing window: a date left that is not one says so and keeps the
// focus; Escape leaves it as "Sair" does, the record's dates unchanged.
TEST_P(OccurrenceKeysTest, TheClosingWindowKeepsARefusedDateAndEscapeChangesNothing)
{
    occurrences::ui::OccurrenceClosingDialog d(session(), ClosingBoxes{}, QDateTime(QDate(2025, 6, 10), QTime(9, 15)));
    d.show();
    ASSERT_TRUE(test::activate(&d));
    EXPECT_EQ(test::pressKeys(test::child<QWidget>(&d, "mskDataComunicacao"), QStringLiteral("3102\t")),
              QStringList{QStringLiteral("Por favor insira uma data válida.")});
    EXPECT_EQ(test::focusedName(&d), QStringLiteral("mskDataComunicacao"));
    EXPECT_TRUE(test::pressKeys(test::child<QWidget>(&d, "mskDataComunicacao"), QStringLiteral("10062025\t")).isEmpty());
    EXPECT_EQ(test::focusedName(&d), QStringLiteral("mskHoraComunicacao"));
    test::pressKeys(test::child<QWidget>(&d, "mskHoraComunicacao"), QStringLiteral("\x1b"));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

LUMIRO_BOTH_ENGINES(OccurrenceKeysTest);
