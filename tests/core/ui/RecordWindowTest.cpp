// The record window frame, pinned on a small record of its own: modes,
// browsing, refusals, and the save, delete and cancel steps. Its rows live
// in memory (the window holds no SQL), so it runs on the embedded engine
// only, which holds the settings row's confirmations.
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Leaving.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RecordWindow.h"
#include "support/Fixtures.h"
#include "support/KeyDriving.h"
#include "support/WidgetTest.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

using namespace lumiro;
using lumiro::ui::RecordWindow;

namespace {

enum class ThingField { None, Codigo, Nome, Valor };

struct Thing {
    QString codigo;
    QString nome;
    QString valor;
};

// The rows the record shows, by key; "em uso" cannot be deleted, "avaria"
// fails to save, "recusado" is refused by the record itself (its own
// messages told the user) on saving and deleting.
using Store = std::map<QString, Thing>;

// A record with a key box above two tabs: the name on the first, the value
// on the second. A name is required and a value must be a number.
class ThingWindow : public RecordWindow {
public:
    ThingWindow(Session& session, records::Mode mode, Store& store, const QStringList& keys, const QString& key,
                Shape shape = Shape::Toolbar)
        : RecordWindow(session, mode,
                       {.objectName = QStringLiteral("frmCoisa"),
                        .modeCaptions = {txt::Inserir, txt::Alterar, txt::Eliminar, txt::Consultar},
                        .shape = shape,
                        .firstRowSuffix = QStringLiteral("!"),
                        .missingText = txt::RegistoInexistente,
                        .saveLocation = QStringLiteral("77"),
                        .removeLocation = QStringLiteral("78")})
        , store_(store)
    {
        using namespace lumiro::ui;
        codigo = textBox(this, QStringLiteral("txtCodigo"), 4);
        tabs = new QTabWidget(this);
        auto* first = new QWidget(tabs);
        auto* second = new QWidget(tabs);
        tabs->addTab(first, QStringLiteral("Geral"));
        tabs->addTab(second, QStringLiteral("Valores"));
        nome = textBox(first, QStringLiteral("txtNome"), 30);
        valor = amountBox(second, QStringLiteral("txtValor"), {}, 0);
        // Beside the name, a picker of names ("...", modal), a tool
        // button and a check box.
        escolher = new QPushButton(QStringLiteral("..."), first);
        escolher->setObjectName(QStringLiteral("cmdEscolher"));
        escolher->setAutoDefault(false);
        correio = new QToolButton(first);
        correio->setObjectName(QStringLiteral("cmdCorreio"));
        correio->setText(QStringLiteral("@"));
        correio->setFocusPolicy(Qt::StrongFocus);
        activo = new QCheckBox(first);
        activo->setObjectName(QStringLiteral("chkActivo"));
        auto* firstRows = new QVBoxLayout(first);
        for (QWidget* w : std::initializer_list<QWidget*>{nome, escolher, correio, activo})
            firstRows->addWidget(w);
        (new QVBoxLayout(second))->addWidget(valor);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(codigo);
        layout->addWidget(tabs);
        layout->addLayout(commandRow());
        connect(escolher, &QPushButton::clicked, this, [this] {
            QDialog picker(this);
            picker.setObjectName(QStringLiteral("frmEscolha"));
            if (picker.exec() == QDialog::Accepted)
                nome->setText(QStringLiteral("Escolhido"));
        });
        connect(correio, &QToolButton::clicked, this, [this] { ++mails; });
        boxes_.text(codigo, &Thing::codigo);
        boxes_.text(nome, &Thing::nome);
        boxes_.text(valor, &Thing::valor);
        setTabs(tabs);
        bind(ThingField::Codigo, codigo, 0);
        bind(ThingField::Nome, nome);
        bind(ThingField::Valor, valor);
        setHomeField(ThingField::Nome);
        setKeyBox(codigo);
        onLeave(nome, QStringLiteral("79"), [this] {
            ++nameChecks;
            return nome->text() == QStringLiteral("X") ? records::Refusal(txt::DadosInvalidos, ThingField::Nome)
                                                       : records::Refusal();
        });
        start(keys, key);
    }

    // Enter in `box` runs `action` (the frame's onEnter).
    void enterRuns(QWidget* box, std::function<void()> action) { onEnter(box, std::move(action)); }

    // With it the record asks a question of its own before the confirmation
    // and another after it.
    bool asksOwn = false;
    static QString before() { return QStringLiteral("Antes?"); }
    static QString after() { return QStringLiteral("Depois?"); }

    QLineEdit* codigo;
    QTabWidget* tabs;
    QLineEdit* nome;
    QLineEdit* valor;
    QPushButton* escolher;
    QToolButton* correio;
    QCheckBox* activo;
    int nameChecks = 0;
    int mails = 0;

protected:
    bool showKey(const QString& key) override
    {
        const auto it = store_.find(key);
        if (it == store_.end())
            return false;
        boxes_.write(it->second);
        return true;
    }
    void clearForm() override { boxes_.write({}); }
    records::Refusal checkSave() override
    {
        const Thing t = boxes_.read();
        if (t.nome.trimmed().isEmpty())
            return {txt::NomeEDePreenchimentoObrigatorio, ThingField::Nome};
        if (!Money::parse(t.valor.trimmed()))
            return {txt::ValorInvalido, ThingField::Valor};
        return {};
    }
    bool asksBeforeSaving() override { return !asksOwn || lumiro::ui::pergunta(this, before()); }
    bool asksAfterConfirming() override { return !asksOwn || lumiro::ui::pergunta(this, after()); }
    records::Result writeRecord() override
    {
        const Thing t = boxes_.read();
        if (t.nome == QStringLiteral("avaria"))
            throw std::runtime_error("disco cheio");
        if (mode() == records::Mode::Alter && !store_.count(t.codigo))
            return records::Result::missing(txt::RegistoInexistente);
        if (const auto it = store_.find(t.codigo); it != store_.end() && it->second.nome == QStringLiteral("recusado"))
            return records::Result::refused(records::Refusal(0, ThingField::Valor));
        store_[t.codigo] = t;
        return records::Result::done(t.codigo);
    }
    records::Result removeRecord() override
    {
        const QString key = codigo->text();
        if (!store_.count(key))
            return records::Result::missing(txt::RegistoInexistente);
        if (store_[key].nome == QStringLiteral("em uso"))
            return records::Result::refused(records::Refusal(txt::ExistemZonasAssociadasAEsteCondominio));
        if (store_[key].nome == QStringLiteral("recusado"))
            return records::Result::refused({});
        store_.erase(key);
        return records::Result::done();
    }

private:
    Store& store_;
    lumiro::ui::FormBoxes<Thing> boxes_;
};

class RecordWindowTest : public ::testing::Test {
protected:
    void SetUp() override { test::noConfirmations(s_.db()); }
    std::unique_ptr<ThingWindow> open(records::Mode mode, const QString& key = QString(),
                                      RecordWindow::Shape shape = RecordWindow::Shape::Toolbar)
    {
        QStringList keys;
        for (const auto& [k, t] : store_)
            keys << k;
        auto w = std::make_unique<ThingWindow>(s_.session(), mode, store_, keys, key, shape);
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    QStringList shownTexts() const
    {
        QStringList out;
        for (const auto& m : test::prompter().shown())
            out << m.text;
        return out;
    }

    test::TestSession s_;
    Store store_{{QStringLiteral("A"), {QStringLiteral("A"), QStringLiteral("Alfa"), QStringLiteral("1")}},
                 {QStringLiteral("B"), {QStringLiteral("B"), QStringLiteral("Beta"), QStringLiteral("2")}},
                 {QStringLiteral("C"), {QStringLiteral("C"), QStringLiteral("em uso"), QStringLiteral("3")}}};
};

} // namespace

TEST_F(RecordWindowTest, EachModeSetsItsCaptionCommandsFieldsAndKeyBox)
{
    struct Case {
        records::Mode mode;
        int caption;
        bool save, remove, clear, browse, fields, keyLocked;
    };
    const Case cases[] = {
        {records::Mode::Insert, txt::Inserir, true, false, true, false, true, false},
        {records::Mode::Alter, txt::Alterar, true, false, true, true, true, true},
        {records::Mode::Delete, txt::Eliminar, false, true, false, false, false, true},
        {records::Mode::Consult, txt::Consultar, false, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        auto w = open(c.mode, QStringLiteral("B"));
        const std::string mode = records::modeName(c.mode).toStdString();
        EXPECT_EQ(w->windowTitle(), texto(c.caption)) << mode;
        EXPECT_EQ(w->command(RecordWindow::Save)->isEnabled(), c.save) << mode;
        EXPECT_EQ(w->command(RecordWindow::Delete)->isEnabled(), c.remove) << mode;
        EXPECT_EQ(w->command(RecordWindow::Clear)->isEnabled(), c.clear) << mode;
        EXPECT_EQ(w->navigation()->isVisible(), c.browse) << mode;
        EXPECT_EQ(w->nome->isEnabled(), c.fields) << mode;
        EXPECT_EQ(w->codigo->isReadOnly(), c.keyLocked) << mode;
        EXPECT_EQ(w->nome->text(), c.mode == records::Mode::Insert ? QString() : QStringLiteral("Beta")) << mode;
    }
    // A row no longer there: warned, empty form.
    const QStringList seen = test::answering(1, [&] { open(records::Mode::Alter, QStringLiteral("Z")); });
    EXPECT_EQ(seen, QStringList{texto(txt::RegistoInexistente)});
}

TEST_F(RecordWindowTest, BrowsingMovesWarnsAtTheEndsAndShowsRowsReadOnly)
{
    auto w = open(records::Mode::Alter, QStringLiteral("B"));
    w->browseNext();
    EXPECT_EQ(w->nome->text(), QStringLiteral("em uso"));
    EXPECT_FALSE(w->nome->isEnabled());
    EXPECT_FALSE(w->command(RecordWindow::Save)->isEnabled());
    EXPECT_EQ(test::answering(1, [&] { w->browseNext(); }), QStringList{texto(txt::UltimoRegisto_12136)});
    EXPECT_EQ(w->nome->text(), QStringLiteral("em uso"));
    w->browseFirst();
    EXPECT_EQ(test::answering(1, [&] { w->browsePrevious(); }), QStringList{texto(txt::PrimeiroRegisto) + "!"});
    EXPECT_EQ(w->nome->text(), QStringLiteral("Alfa"));

    store_.clear();
    std::unique_ptr<ThingWindow> empty;
    test::answering(1, [&] { empty = open(records::Mode::Consult, QStringLiteral("A")); });
    EXPECT_EQ(test::answering(1, [&] { empty->browseLast(); }), QStringList{texto(txt::TabelaVazia)});
}

TEST_F(RecordWindowTest, ARefusalWarnsBringsItsTabForwardFocusesItsBoxAndHoldsOtherChecks)
{
    auto w = open(records::Mode::Alter, QStringLiteral("A"));
    w->valor->setText(QStringLiteral("um"));
    ASSERT_EQ(w->tabs->currentIndex(), 0);
    // While the warning is open the name box is left: its check does not run.
    QStringList seen;
    test::answerMessageBoxes(&seen, {QString()}, [&] { emit w->nome->editingFinished(); });
    w->save();
    EXPECT_EQ(seen, QStringList{texto(txt::ValorInvalido)});
    EXPECT_EQ(w->nameChecks, 0);
    EXPECT_EQ(w->tabs->currentIndex(), 1);
    EXPECT_TRUE(w->valor->hasFocus());
    EXPECT_EQ(store_[QStringLiteral("A")].valor, QStringLiteral("1"));

    // A box's own check refuses on leaving it, and focuses it again.
    w->tabs->setCurrentIndex(0);
    EXPECT_EQ(test::answering(1, [&] { test::typeAndEnter(w->nome, QStringLiteral("X")); }),
              QStringList{texto(txt::DadosInvalidos)});
    EXPECT_TRUE(w->nome->hasFocus());
}

TEST_F(RecordWindowTest, ATabTheUserChoosesStaysInFrontOfTheFocusRule)
{
    auto w = open(records::Mode::Alter, QStringLiteral("A"));
    w->nome->setFocus();
    // Leaving the first page moves the focus on to the key box, whose rule
    // brings the first tab forward; the user's choice wins.
    QTabBar* bar = w->tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(w->tabs->currentIndex(), 1);
    EXPECT_EQ(w->tabs->currentWidget(), w->tabs->widget(1));
    // The rule still works once the change is over.
    w->codigo->setFocus();
    EXPECT_EQ(w->tabs->currentIndex(), 0);
}

// The focus coming back with the window (a dialog over it closed) is not
// the user moving it: the tab the user is on stays in front.
TEST_F(RecordWindowTest, TheTabTheUserIsOnStaysWhenTheWindowIsActiveAgain)
{
    auto w = open(records::Mode::Alter, QStringLiteral("A"));
    w->codigo->setFocus();
    QTabBar* bar = w->tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    ASSERT_EQ(w->tabs->currentIndex(), 1);
    ASSERT_TRUE(w->codigo->hasFocus());
    {
        QDialog over(w.get());
        ASSERT_TRUE(test::activate(&over));
        over.close();
    }
    ASSERT_TRUE(test::activate(w.get()));
    EXPECT_TRUE(w->codigo->hasFocus());
    EXPECT_EQ(w->tabs->currentIndex(), 1);
}

TEST_F(RecordWindowTest, SavingAsksConfirmsWritesAndGoesOnByMode)
{
    test::setConfirmations(s_.db(), true);
    auto w = open(records::Mode::Insert);
    QSignalSpy saved(w.get(), &RecordWindow::saved);
    w->codigo->setText(QStringLiteral("D"));
    w->nome->setText(QStringLiteral("Delta"));
    w->valor->setText(QStringLiteral("4"));
    QString question;
    test::answerNextMessageBox(&question, texto(txt::Nao));
    w->save();
    EXPECT_EQ(question, texto(txt::ConfirmaInserir));
    EXPECT_FALSE(store_.count(QStringLiteral("D")));

    test::answerNextMessageBox(nullptr, texto(txt::Sim));
    w->save();
    EXPECT_EQ(store_[QStringLiteral("D")].nome, QStringLiteral("Delta"));
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toString(), QStringLiteral("D"));
    // Inserting goes on with a new, empty row, the focus on the name.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->codigo->text().isEmpty());
    EXPECT_TRUE(w->nome->hasFocus());

    test::noConfirmations(s_.db());
    auto altering = open(records::Mode::Alter, QStringLiteral("A"));
    QSignalSpy closed(altering.get(), &RecordWindow::closed);
    altering->nome->setText(QStringLiteral("Alfa 2"));
    store_.erase(QStringLiteral("A")); // deleted elsewhere meanwhile
    EXPECT_EQ(test::answering(1, [&] { altering->save(); }), QStringList{texto(txt::RegistoInexistente)});
    EXPECT_TRUE(altering->isVisible());
    store_[QStringLiteral("A")] = {};
    altering->save();
    EXPECT_EQ(store_[QStringLiteral("A")].nome, QStringLiteral("Alfa 2"));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(altering->isVisible());
}

// The questions of a save come in one order: the record's own, the settings
// row's confirmation, then the record's questions on what the confirmed save
// would also change; a "Não" to any of them stops before the write.
TEST_F(RecordWindowTest, TheSavesQuestionsComeInOrderAndANoStopsIt)
{
    const QString sim = texto(txt::Sim), nao = texto(txt::Nao);
    const QString confirma = texto(records::confirmationQuestion(records::Confirmation::Alter));
    struct Case {
        bool confirmations;
        QStringList answers;
        QStringList asked;
        bool written;
    };
    const Case cases[] = {
        {true, {sim, sim, sim}, {ThingWindow::before(), confirma, ThingWindow::after()}, true},
        {true, {nao}, {ThingWindow::before()}, false},
        {true, {sim, nao}, {ThingWindow::before(), confirma}, false},
        {true, {sim, sim, nao}, {ThingWindow::before(), confirma, ThingWindow::after()}, false},
        {false, {sim, sim}, {ThingWindow::before(), ThingWindow::after()}, true},
    };
    for (const Case& c : cases) {
        const std::string name = c.answers.join(QLatin1Char(' ')).toStdString();
        test::setConfirmations(s_.db(), c.confirmations);
        store_[QStringLiteral("A")].nome = QStringLiteral("Alfa");
        auto w = open(records::Mode::Alter, QStringLiteral("A"));
        w->asksOwn = true;
        w->nome->setText(QStringLiteral("Alfa 2"));
        QStringList asked;
        test::answerMessageBoxes(&asked, c.answers);
        w->save();
        test::prompter().disarm();
        EXPECT_EQ(asked, c.asked) << name;
        EXPECT_EQ(store_[QStringLiteral("A")].nome, c.written ? QStringLiteral("Alfa 2") : QStringLiteral("Alfa"))
            << name;
    }
}

TEST_F(RecordWindowTest, AFailedStepGoesToTheErrorReporterWithItsLocation)
{
    auto w = open(records::Mode::Alter, QStringLiteral("A"));
    w->nome->setText(QStringLiteral("avaria"));
    const QStringList seen = test::answering(1, [&] { w->save(); });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("Erro 77,"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("disco cheio")));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(RecordWindowTest, DeletingShowsARefusalsReasonOrDeletesAndCloses)
{
    auto refused = open(records::Mode::Delete, QStringLiteral("C"));
    EXPECT_EQ(test::answering(1, [&] { refused->remove(); }),
              QStringList{records::deletionRefusalText(txt::ExistemZonasAssociadasAEsteCondominio, 0)});
    EXPECT_TRUE(store_.count(QStringLiteral("C")));
    EXPECT_TRUE(refused->isVisible());

    test::setConfirmations(s_.db(), true);
    auto w = open(records::Mode::Delete, QStringLiteral("B"));
    QSignalSpy removed(w.get(), &RecordWindow::removed);
    QString question;
    test::answerNextMessageBox(&question);
    w->remove();
    EXPECT_EQ(question, texto(txt::ConfirmaEliminar));
    EXPECT_FALSE(store_.count(QStringLiteral("B")));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(RecordWindowTest, ARefusalTheRecordToldItselfStopsTheStepAndFocusesOnlyItsBox)
{
    store_[QStringLiteral("R")] = {QStringLiteral("R"), QStringLiteral("recusado"), QStringLiteral("5")};
    auto w = open(records::Mode::Alter, QStringLiteral("R"));
    QSignalSpy saved(w.get(), &RecordWindow::saved);
    QSignalSpy closed(w.get(), &RecordWindow::closed);
    w->nome->setFocus();
    w->valor->setText(QStringLiteral("6"));
    EXPECT_TRUE(test::answering(0, [&] { w->save(); }).isEmpty());
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(store_[QStringLiteral("R")].valor, QStringLiteral("5"));
    EXPECT_EQ(w->tabs->currentIndex(), 1);
    EXPECT_TRUE(w->valor->hasFocus());

    auto d = open(records::Mode::Delete, QStringLiteral("R"));
    QSignalSpy removed(d.get(), &RecordWindow::removed);
    EXPECT_TRUE(test::answering(0, [&] { d->remove(); }).isEmpty());
    EXPECT_EQ(removed.count(), 0);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(store_.count(QStringLiteral("R")));
}

// Enter in a box given an action runs it before the box sees the key, the
// focus staying there; in another box Enter still moves on.
TEST_F(RecordWindowTest, EnterInABoxWithAnActionRunsItInsteadOfMovingOn)
{
    auto w = open(records::Mode::Insert);
    int ran = 0;
    w->enterRuns(w->codigo, [&ran] { ++ran; });
    QSignalSpy returned(w->codigo, &QLineEdit::returnPressed);
    w->codigo->setFocus();
    QTest::keyClick(w->codigo, Qt::Key_Return);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(returned.count(), 0);
    EXPECT_TRUE(w->codigo->hasFocus());

    w->nome->setFocus();
    QTest::keyClick(w->nome, Qt::Key_Return);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(w->nome->hasFocus());
}

// Enter on a command button that has the focus presses it, as on any form,
// where in a box, a check box included, it moves on as Tab; past a button
// the window excepts (ui::enterMovesPast) it moves on as from a box.
TEST_F(RecordWindowTest, EnterPressesAFocusedCommandButtonAndMovesOnFromABox)
{
    struct Case {
        const char* focused;
        RecordWindow::Shape shape;
        const char* nome;      // the name box afterwards ("Escolhido": the picker chose)
        int mails;             // presses of the tool button
        bool saved;            // the new row "N" was written
        const char* focusAfter;
        bool movesPast = false; // the window's exception: Enter only moves past its buttons
    };
    using Shape = RecordWindow::Shape;
    const Case cases[] = {
        {"txtNome", Shape::Toolbar, "Novo", 0, false, "cmdEscolher"},
        {"chkActivo", Shape::Toolbar, "Novo", 0, false, "txtCodigo"},
        {"cmdEscolher", Shape::Toolbar, "Escolhido", 0, false, "cmdEscolher"},
        {"cmdCorreio", Shape::Toolbar, "Novo", 1, false, "cmdCorreio"},
        {"cmdEscolher", Shape::Toolbar, "Novo", 0, false, "cmdCorreio", true},
        {"cmdCorreio", Shape::Toolbar, "Novo", 0, false, "chkActivo", true},
        // The record's own button: the save of a new row, the form then
        // empty for the next with the focus on the name.
        {"btnGravar", Shape::Buttons, "", 0, true, "txtNome"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focused) + (c.movesPast ? " moved past" : ""));
        store_.erase(QStringLiteral("N"));
        auto w = open(records::Mode::Insert, QString(), c.shape);
        w->codigo->setText(QStringLiteral("N"));
        w->nome->setText(QStringLiteral("Novo"));
        w->valor->setText(QStringLiteral("5"));
        auto* box = test::child<QWidget>(w.get(), c.focused);
        ASSERT_TRUE(box);
        if (c.movesPast)
            for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{w->escolher, w->correio})
                lumiro::ui::enterMovesPast(b);
        // The picker answered as it opens: a press that opened it and
        // waited would hang here otherwise.
        test::whenModalWindow([](QWidget* d) { return d->objectName() == QLatin1String("frmEscolha"); },
                              [](QWidget* d) { static_cast<QDialog*>(d)->accept(); });
        test::pressKeys(box, QStringLiteral("\n"));
        EXPECT_EQ(w->nome->text(), QString::fromUtf8(c.nome));
        EXPECT_EQ(w->mails, c.mails);
        EXPECT_EQ(store_.count(QStringLiteral("N")) == 1, c.saved);
        EXPECT_EQ(test::focusedName(w.get()), QString::fromLatin1(c.focusAfter));
        EXPECT_FALSE(w->activo->isChecked()) << "Enter ticks no check box";
    }
}

// The same rule in every dialog outside the frames, whose buttons are no
// default buttons: Enter on the focused push or tool button presses it; a
// button the dialog excepts is not pressed.
TEST(DialogEnterTest, EnterPressesTheFocusedButtonOfAPlainDialog)
{
    QDialog d;
    d.setObjectName(QStringLiteral("frmDialogo"));
    auto* gravar = new QPushButton(QStringLiteral("Gravar"), &d);
    auto* correio = new QToolButton(&d);
    auto* sair = new QPushButton(QStringLiteral("Sair"), &d);
    auto* column = new QVBoxLayout(&d);
    int pressed = 0;
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{gravar, correio, sair}) {
        b->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(b, &QAbstractButton::clicked, &d, [&pressed] { ++pressed; });
        column->addWidget(b);
    }
    gravar->setObjectName(QStringLiteral("btnGravar"));
    correio->setObjectName(QStringLiteral("cmdCorreio"));
    sair->setObjectName(QStringLiteral("btnSair"));
    for (QPushButton* b : {gravar, sair})
        b->setAutoDefault(false);
    lumiro::ui::enterMovesPast(sair);
    ASSERT_TRUE(test::activate(&d));
    const struct {
        QAbstractButton* button;
        int presses;
    } cases[] = {{gravar, 1}, {correio, 1}, {sair, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        pressed = 0;
        EXPECT_TRUE(test::pressKeys(c.button, QStringLiteral("\n")).isEmpty());
        EXPECT_EQ(pressed, c.presses);
        EXPECT_TRUE(d.isVisible());
    }
}

TEST_F(RecordWindowTest, CancellingClearsAndShowsTheRowAgainWhenAltering)
{
    test::setConfirmations(s_.db(), true);
    auto w = open(records::Mode::Alter, QStringLiteral("B"));
    w->nome->setText(QStringLiteral("Outro"));
    test::answerNextMessageBox(nullptr, texto(txt::Nao));
    w->cancel();
    EXPECT_EQ(w->nome->text(), QStringLiteral("Outro"));
    test::answerNextMessageBox(nullptr, texto(txt::Sim));
    w->cancel();
    EXPECT_EQ(w->nome->text(), QStringLiteral("Beta"));
    EXPECT_TRUE(w->nome->hasFocus());

    test::noConfirmations(s_.db());
    auto inserting = open(records::Mode::Insert);
    inserting->nome->setText(QStringLiteral("Novo"));
    inserting->cancel();
    EXPECT_TRUE(inserting->nome->text().isEmpty());
}

TEST(ActionRunner, AFailureReachesTheReporterAndTheWaitCursorIsGiven)
{
    test::TestSession s;
    QString seen;
    test::answerNextMessageBox(&seen);
    bool ran = false;
    EXPECT_FALSE(ui::runAction(nullptr, s.session(), QStringLiteral("42"), [&] {
        const ui::WaitCursor wait;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw std::runtime_error("falhou");
    }));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(seen.startsWith(QStringLiteral("Erro 42,")));
    EXPECT_TRUE(ui::runAction(nullptr, s.session(), QStringLiteral("42"), [&] { ran = true; }));
    EXPECT_TRUE(ran);
}
