// The entity windows driven by keys alone: Enter through the lists' filters
// (each list as it searches), and the record windows' Enter, Backspace, "."
// and Escape.
#include "core/ui/WindowRegistry.h"
#include "entities/ui/ContactWindows.h"
#include "entities/ui/EntityWindows.h"
#include "entities/ui/HeadingWindows.h"
#include "entities/ui/PayerWindows.h"
#include "entities/ui/ProxyWindows.h"
#include "entities/ui/ThirdPartyWindows.h"
#include "support/Fixtures.h"
#include "support/TestMailer.h"
#include "support/WidgetTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumiro;
using lumiro::test::pressIn;
using lumiro::ui::ListWindow;

namespace {

class EntityKeysTest : public test::EngineTest {
protected:
    void seed() override
    {
        test::clerkWithRights(db(), session(), {"Pagador", "Procurador", "Fornecedor", "Contacto", "Tipo"});
        for (const char* name : {"Ana Lima", "Rui Sá"}) {
            const QString n = QString::fromUtf8(name);
            test::addPayer(db(), n);
            test::RowBuilder(QStringLiteral("TFornecedor")).set(QStringLiteral("Nome"), n).insert(db(), QStringLiteral("CodFornecedor"));
            test::RowBuilder(QStringLiteral("TProcurador")).set(QStringLiteral("Nome"), n).insert(db(), QStringLiteral("CodProcurador"));
        }
        for (const char* type : {"Rui Obras", "Limpezas"})
            test::RowBuilder(QStringLiteral("TTipo"))
                .set(QStringLiteral("Descricao"), QString::fromLatin1(type))
                .insert(db(), QStringLiteral("CodTipo"));
        entities::ui::registerWindows(registry_, &mailer_);
    }
    void TearDown() override { windows_.clear(); }

    template <typename W>
    W* keep(W* w)
    {
        windows_.emplace_back(w);
        test::activate(w);
        return w;
    }
    ListWindow* openList(const QString& name)
    {
        auto* w = qobject_cast<ListWindow*>(registry_.create(name, {&session(), nullptr, {}, {}, std::nullopt}));
        EXPECT_TRUE(w) << name.toStdString();
        return w ? keep(w) : nullptr;
    }

    test::TestMailer mailer_;
    lumiro::ui::WindowRegistry registry_;
    std::vector<std::unique_ptr<QWidget>> windows_;
};

} // namespace

// Enter walks a list's filter from the field to the condition, the value and
// the search button, and on the button searches; the payer and third-party
// lists search from the value box at once, the proxy list's filter boxes
// take Enter as nothing.
TEST_P(EntityKeysTest, EnterThroughEachListsFilter)
{
    const struct {
        const char* list;
        const char* afterField;     // the box Enter in the field leaves focused
        const char* afterCondition; // ... in the condition
        const char* afterValue;     // ... in the value "Rui"
        bool searchedByValue;       // whether Enter in the value searched
    } lists[] = {
        {"frmPagadores", "cmbCondicao", "txtValor", "txtValor", true},
        {"frmFornecedores", "cmbCondicao", "txtValor", "txtValor", true},
        {"frmProcuradores", "cmbCampo", "cmbCondicao", "txtValor", false},
        {"frmTipos", "cmbCondicao", "txtValor", "cmdProcurar", false},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        ListWindow* list = openList(QString::fromLatin1(l.list));
        ASSERT_TRUE(list);
        const int all = list->grid()->rowCount();
        ASSERT_GE(all, 2);
        auto* field = test::child<QComboBox>(list, "cmbCampo");
        auto* condition = test::child<QComboBox>(list, "cmbCondicao");
        auto* value = test::child<QLineEdit>(list, "txtValor");
        EXPECT_EQ(pressIn(field, {}, Qt::Key_Return).focused, QString::fromLatin1(l.afterField));
        EXPECT_EQ(pressIn(condition, {}, Qt::Key_Return).focused, QString::fromLatin1(l.afterCondition));
        const test::KeysOutcome typed = pressIn(value, QStringLiteral("Rui"), Qt::Key_Return);
        EXPECT_EQ(typed.focused, QString::fromLatin1(l.afterValue));
        EXPECT_TRUE(typed.messages.isEmpty()) << typed.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(list->grid()->rowCount(), l.searchedByValue ? 1 : all);
        // Enter on the search button searches, in every list.
        pressIn(test::child<QPushButton>(list, "cmdProcurar"), {}, Qt::Key_Return);
        EXPECT_EQ(list->grid()->rowCount(), 1);
        // ... and on the clear button clears the filter.
        pressIn(test::child<QPushButton>(list, "cmdCancelarProcura"), {}, Qt::Key_Return);
        EXPECT_EQ(list->grid()->rowCount(), all);
        EXPECT_TRUE(value->text().isEmpty());
        windows_.clear();
    }
}

// A field with no condition to go to keeps the focus on Enter.
TEST_P(EntityKeysTest, EnterInAnUnchosenFieldStaysThere)
{
    ListWindow* list = openList(QStringLiteral("frmPagadores"));
    ASSERT_TRUE(list);
    pressIn(test::child<QPushButton>(list, "cmdCancelarProcura"), {}, Qt::Key_Return);
    auto* field = test::child<QComboBox>(list, "cmbCampo");
    ASSERT_FALSE(test::child<QComboBox>(list, "cmbCondicao")->isEnabled());
    EXPECT_EQ(pressIn(field, {}, Qt::Key_Return).focused, QStringLiteral("cmbCampo"));
}

// The record windows' keys: Backspace and "." clearing a choice, Enter
// moving to the box the window names, Escape closing without a question.
TEST_P(EntityKeysTest, RecordKeysClearChoicesMoveOnAndClose)
{
    enum Window { Payer, ThirdParty, Proxy, Contact, Heading };
    const struct {
        Window window;
        const char* box;
        const char* typed; // into the box before the key; a combo's entry chosen first when it names one
        Qt::Key key;
        const char* focused; // empty: the window closed
        const char* boxText; // the box's text after the key (a combo's)
    } cases[] = {
        // The form of address and the type are cleared, not edited.
        {Payer, "cbTratamento", "", Qt::Key_Backspace, "cbTratamento", ""},
        {Payer, "cbTratamento", "", Qt::Key_Delete, "cbTratamento", ""},
        {Payer, "cmbTipo", "Limpezas", Qt::Key_Backspace, "cmbTipo", ""},
        {ThirdParty, "cbTratamento", "", Qt::Key_Period, "cbTratamento", ""},
        {ThirdParty, "cmbTipo", "Limpezas", Qt::Key_Backspace, "cmbTipo", ""},
        {ThirdParty, "cmbTipo", "Limpezas", Qt::Key_Period, "cmbTipo", ""},
        {Proxy, "cbTratamento", "", Qt::Key_Period, "cbTratamento", ""},
        {Contact, "cmbTipo", "Limpezas", Qt::Key_Period, "cmbTipo", ""},
        // Enter moves on where the window says.
        {ThirdParty, "txtComissao", "5", Qt::Key_Return, "txtTelefones", "5"},
        {Contact, "cmbTipo", "Limpezas", Qt::Key_Return, "txtMoradaCont", "Limpezas"},
        {Payer, "txtNome", "Eva Reis", Qt::Key_Return, "cmbTipo", "Eva Reis"},
        // A part of a name: one Enter takes its completion and moves on.
        {Payer, "cmbTipo", "li", Qt::Key_Return, "btnTipo", "Limpezas"},
        {Payer, "cmbProcurador", "an", Qt::Key_Return, "cmdProcurador", "Ana Lima"},
        {ThirdParty, "cmbTipo", "li", Qt::Key_Return, "btnTipo", "Limpezas"},
        {Heading, "txtNome", "Agua", Qt::Key_Return, "mkbNOrdem", "Agua"},
        // Escape closes the record at once.
        {ThirdParty, "txtNome", "Eva Reis", Qt::Key_Escape, "", ""},
        {Proxy, "txtNome", "Eva Reis", Qt::Key_Escape, "", ""},
        {Contact, "txtNomeCont", "Eva Reis", Qt::Key_Escape, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + QTest::toString(c.key));
        QWidget* w = nullptr;
        switch (c.window) {
        case Payer:
            w = new entities::ui::PayerWindow(session(), &registry_, records::Mode::Insert, {}, {}, &mailer_);
            break;
        case ThirdParty:
            w = new entities::ui::ThirdPartyWindow(session(), &registry_, records::Mode::Insert, {}, {}, &mailer_);
            break;
        case Proxy:
            w = new entities::ui::ProxyWindow(session(), records::Mode::Insert, {}, {}, &mailer_);
            break;
        case Contact:
            w = new entities::ui::ContactWindow(session(), &registry_, records::Mode::Insert, {}, &mailer_);
            break;
        case Heading:
            w = new entities::ui::HeadingWindow(session(), records::Mode::Insert, {}, {});
            break;
        }
        keep(w);
        QPointer<QWidget> window(w);
        auto* box = test::child<QWidget>(w, c.box);
        ASSERT_TRUE(box);
        QString typed = QString::fromUtf8(c.typed);
        if (auto* combo = qobject_cast<QComboBox*>(box)) {
            if (combo->findText(typed) >= 0) {
                combo->setCurrentIndex(combo->findText(typed));
                typed.clear();
            }
            if (!combo->isEditable() && combo->currentIndex() < 0)
                combo->setCurrentIndex(1);
            // A part of a name is typed into the empty box.
            ASSERT_EQ(combo->currentText().isEmpty(), !typed.isEmpty());
        }
        const test::KeysOutcome out = pressIn(box, typed, c.key);
        EXPECT_TRUE(out.messages.isEmpty()) << out.messages.join(QLatin1Char('|')).toStdString();
        if (*c.focused == '\0') {
            EXPECT_TRUE(!window || !window->isVisible());
        } else {
            EXPECT_EQ(out.focused, QString::fromLatin1(c.focused));
            if (auto* combo = qobject_cast<QComboBox*>(box)) {
                EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.boxText));
            } else if (auto* edit = qobject_cast<QLineEdit*>(box)) {
                EXPECT_EQ(edit->text(), QString::fromUtf8(c.boxText));
            }
        }
        windows_.clear();
    }
}

LUMIRO_BOTH_ENGINES(EntityKeysTest);
