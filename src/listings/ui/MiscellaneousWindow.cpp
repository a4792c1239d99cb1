#include "MiscellaneousWindow.h"

#include "listings/BudgetedHeadings.h"
#include "listings/CashMap.h"
#include "listings/ChequeDeposit.h"
#include "listings/CurrentAccountsLists.h"
#include "listings/DirectDebitList.h"
#include "listings/Litigation.h"
#include "listings/TaxDeclaration.h"
#include "listings/ui/ListingRunner.h"

#include "banking/Choices.h"

#include "core/Dates.h"
#include "core/MessageKind.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/DataGrid.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MaskedBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumiro::listings::ui {

using lumiro::ui::CondominiumBox;
using lumiro::ui::CondominiumScope;
using lumiro::ui::MaskedBox;

namespace {
namespace FILE_LOCAL {
enum Command { Imprimir = 0, Limpar = 1 };

QWidget* newPage(QTabWidget* tabs, const QString& caption, const QString& objectName)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(objectName);
    new QVBoxLayout(page);
    tabs->addTab(page, caption);
    return page;
}

QHBoxLayout* rowIn(QWidget* page, std::initializer_list<QWidget*> widgets)
{
    auto* r = new QHBoxLayout;
    for (QWidget* w : widgets)
        r->addWidget(w);
    r->addStretch(1);
    static_cast<QVBoxLayout*>(page->layout())->addLayout(r);
    return r;
}

QGroupBox* frame(QWidget* parent, const QString& caption, const QString& objectName,
                 std::initializer_list<QWidget*> widgets, bool vertical = false)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(objectName);
    QBoxLayout* l = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box)) : new QHBoxLayout(box);
    for (QWidget* w : widgets)
        l->addWidget(w);
    return box;
}

// Tells of Backspace and Delete typed in a box without taking the key from
// it (the box still edits its text).
class EditingKeys : public QObject {
public:
    EditingKeys(QComboBox* box, std::function<void()> pressed) : QObject(box), pressed_(std::move(pressed))
    {
        box->installEventFilter(this);
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
                pressed_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> pressed_;
};

// Selects a box's whole text when it takes the focus.
class SelectsOnFocus : public QObject {
public:
    explicit SelectsOnFocus(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(box_, &QLineEdit::selectAll, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* box_;
};

} // namespace FILE_LOCAL
} // namespace

std::optional<QDate> MiscellaneousWindow::TickedDate::value() const
{
    if (!tick->isChecked())
        return std::nullopt;
    return date->date();
}

MiscellaneousWindow::MiscellaneousWindow(Session& session, QWidget* parent, const QDate& today)
    : WorkWindow(session,
                 {.objectName = name(),
                  .captionText = txt::ListagensDiversas,
                  .commands = {{txt::Imprimir, QStringLiteral("Imprimir")}, {txt::Limpar, QStringLiteral("Limpar")}}},
                 parent)
    , today_(today.isValid() ? today : QDate::currentDate())
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("aTab"));
    addRow(tabs_, 1);
    buildMapaCaixa();
    buildDeposito();
    buildContencioso();
    buildRubricas();
    buildDebitoConta();
    buildDeclaracao();
    // The direct-debit list is out of use: its page stays hidden.
    tabs_->setTabVisible(DebitoConta, false);

    // What "Imprimir" runs, by page; a page not here leaves the command disabled.
    listings_[MapaCaixa] = [this] { listaMapaCaixa(); };
    listings_[DepositoCheques] = [this] { listaDepositoCheques(); };
    listings_[Contencioso] = [this] { listaFraccoesContencioso(); };
    listings_[Rubricas] = [this] { listaRubricasOrcamentadas(); };
    listings_[DebitoConta] = [this] { listaDebitoConta(); };
    listings_[DeclaracaoIRS] = [this] { listaDeclaracaoIRS(); };

    onCommand(FILE_LOCAL::Imprimir, [this] { imprimeListagem(); });
    onCommand(FILE_LOCAL::Limpar, [this] { limpar(); });
    // A page's lists are read when the page is first shown.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) {
        fillPage(page);
        updatePrint();
    });
    tabs_->setCurrentIndex(MapaCaixa);
    fillPage(MapaCaixa);
    updatePrint();
}

MiscellaneousWindow::~MiscellaneousWindow() = default;

// --- Controls shared by the pages -------------------------------------------

MiscellaneousWindow::TickedDate MiscellaneousWindow::tickedDate(const QString& objectName, bool ticked)
{
    TickedDate d;
    d.tick = new QCheckBox(this);
    d.tick->setObjectName(objectName + QStringLiteral("Marcada"));
    d.date = new QDateEdit(today_, this);
    d.date->setObjectName(objectName);
    d.date->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    d.date->setCalendarPopup(true);
    connect(d.tick, &QCheckBox::toggled, d.date, &QWidget::setEnabled);
    d.tick->setChecked(ticked);
    d.date->setEnabled(ticked);
    return d;
}

CondominiumBox* MiscellaneousWindow::condominiumBox(const QString& objectName, std::vector<int> clearKeys, bool filled)
{
    CondominiumBox* box = CondominiumBox::create(
        this, session_, {.clearKeys = std::move(clearKeys), .filledAtOnce = filled}, objectName);
    box->combo()->setMinimumContentsLength(40);
    return box;
}

QComboBox* MiscellaneousWindow::userList(const QString& objectName)
{
    auto* box = new QComboBox(this);
    box->setObjectName(objectName);
    box->setMinimumContentsLength(25);
    lumiro::ui::clearsChoiceOnKeys(box, {Qt::Key_Backspace, Qt::Key_Delete});
    return box;
}

QComboBox* MiscellaneousWindow::plainList(const QString& objectName)
{
    auto* box = new QComboBox(this);
    box->setObjectName(objectName);
    box->setMinimumContentsLength(25);
    return box;
}

void MiscellaneousWindow::fillUsers(QComboBox* box, bool withCodes)
{
    if (!users_)
        users_ = namedRows(session_.db(), NamedList::Utilizadores);
    for (const auto& [key, nome] : *users_)
        box->addItem(nome, withCodes ? QVariant::fromValue<qlonglong>(key) : QVariant());
    box->setCurrentIndex(-1);
}

void MiscellaneousWindow::fillPage(int page)
{
    if (page < 0 || page >= int(filled_.size()) || filled_[std::size_t(page)])
        return;
    filled_[std::size_t(page)] = true;
    switch (page) {
    case MapaCaixa:
        fillUsers(gestor1_, false);
        fillUsers(utilizador_, true);
        break;
    case DepositoCheques:
        condominio2_->fill();
        fillUsers(gestor2_, false);
        for (const banking::KeyedChoice& c : banking::Choices::contasParaMovimento(session_.db(), QStringList{}))
            contasGerais_->addItem(c.text, QVariant::fromValue<qlonglong>(c.key));
        contasGerais_->setCurrentIndex(-1);
        break;
    case Contencioso:
        condominio3_->fill();
        fillUsers(gestor3_, false);
        for (const QString& nome : litigationStateNames(session_.db()))
            estado_->addItem(nome);
        estado_->setCurrentIndex(-1);
        break;
    case Rubricas:
        for (const auto& [key, nome] : namedRows(session_.db(), NamedList::Rubricas))
            rubrica_->addItem(nome, QVariant::fromValue<qlonglong>(key));
        rubrica_->setCurrentIndex(-1);
        rubrica_->setEditText(QString());
        fillUsers(gestor4_, false);
        break;
    case DeclaracaoIRS: {
        scope_->box()->fill();
        const SetupRow setup = SetupRow::read(session_.db());
        local_->setText(setup.imprime() ? setup.local() : QString());
        break;
    }
    default:
        break;
    }
}

void MiscellaneousWindow::chain(QWidget* from, QWidget* to)
{
    onEnter(from, [to] { to->setFocus(Qt::TabFocusReason); });
}

// --- Page 0 "Mapa de caixa" ----------------------------------------------------

void MiscellaneousWindow::buildMapaCaixa()
{
    QWidget* page = FILE_LOCAL::newPage(tabs_, session_.text(txt::MapaDeCaixa), QStringLiteral("Pagina0"));
    condominio1_ = condominiumBox(QStringLiteral("cmbCondominio1"), {Qt::Key_Delete}, true);
    gestor1_ = userList(QStringLiteral("cmbGestor1"));
    inicioCaixa_ = tickedDate(QStringLiteral("dtInicioCaixa"), false);
    fimCaixa_ = tickedDate(QStringLiteral("dtFimCaixa"), false);
    std::vector<QWidget*> formas;
    for (int i = 0; i < kPaymentMethods; ++i) {
        formas_[std::size_t(i)] = checkBox(paymentMethodText(PaymentMethod(i)), QStringLiteral("chkFormaPagamento%1").arg(i));
        formas.push_back(formas_[std::size_t(i)]);
    }
    utilizador_ = userList(QStringLiteral("cboUtilizador"));
    detalhada_ = optionButton(txt::Detalhada, QStringLiteral("optTipo0"));
    resumida_ = optionButton(txt::Resumida, QStringLiteral("optTipo1"));
    frameTipo_ = FILE_LOCAL::frame(this, session_.text(txt::Tipo), QStringLiteral("FrameTipo"), {detalhada_, resumida_});
    show_ = {optionButton(txt::ReceitasEDespesas, QStringLiteral("OptShow0")),
             optionButton(txt::SoReceitas, QStringLiteral("OptShow1")),
             optionButton(txt::SoDespesas, QStringLiteral("OptShow2"))};
    order_ = {optionButton(txt::Data, QStringLiteral("optOrder0")), optionButton(txt::NDocumento, QStringLiteral("optOrder1")),
              optionButton(txt::Condominio, QStringLiteral("optOrder2"))};
    agrupar_ = checkBox(txt::AgruparReceitasEDespesas, QStringLiteral("chkAgrupar"));
    resumo_ = checkBox(txt::ApresentarResumo, QStringLiteral("chkResumo"));

    auto* formasFrame = new QGroupBox(session_.text(txt::FormasDePagamento), this);
    formasFrame->setObjectName(QStringLiteral("Labels20"));
    auto* formasLayout = new QHBoxLayout(formasFrame);
    for (QWidget* w : formas)
        formasLayout->addWidget(w);

    FILE_LOCAL::rowIn(page, {label(txt::Condominio, QStringLiteral("Labels0")), condominio1_->combo()});
    FILE_LOCAL::rowIn(page, {label(txt::Gestor_11073, QStringLiteral("Labels1")), gestor1_});
    FILE_LOCAL::rowIn(page, {label(txt::DesdeODia, QStringLiteral("Labels2")), inicioCaixa_.tick, inicioCaixa_.date,
                             label(txt::AteAoDia, QStringLiteral("Labels3")), fimCaixa_.tick, fimCaixa_.date});
    FILE_LOCAL::rowIn(page, {formasFrame});
    FILE_LOCAL::rowIn(page, {label(txt::RegistadoPor, QStringLiteral("Labels24")), utilizador_});
    FILE_LOCAL::rowIn(page, {frameTipo_,
                             FILE_LOCAL::frame(this, session_.text(txt::Apresentar), QStringLiteral("aFrame1"),
                                               {show_[0], show_[1], show_[2]}, true),
                             FILE_LOCAL::frame(this, session_.text(txt::OrdenarPor), QStringLiteral("aFrame0"),
                                               {order_[0], order_[1], order_[2]}, true)});
    FILE_LOCAL::rowIn(page, {agrupar_, resumo_});
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);

    // The type frame serves one condominium chosen from the list.
    connect(condominio1_->combo(), qOverload<int>(&QComboBox::activated), this, [this](int index) {
        frameTipo_->setEnabled(index >= 0);
        if (index >= 0)
            detalhada_->setChecked(true);
    });
    connect(condominio1_, &CondominiumBox::cleared, this, [this] { frameTipo_->setEnabled(false); });
    connect(condominio1_, &CondominiumBox::refused, this, [this] { frameTipo_->setEnabled(false); });
    lumiro::ui::clearsChoiceOnKeys(condominio1_->combo(), {Qt::Key_Delete}, [this] { frameTipo_->setEnabled(false); });
    chain(gestor1_, inicioCaixa_.tick);
    // An end before the start unticks the start.
    onLeave(fimCaixa_.date, [this] {
        if (datesInverted(inicioCaixa_.value(), fimCaixa_.value())) {
            warn(txt::DataInvalidaInferiorADataInicial_10657);
            inicioCaixa_.tick->setChecked(false);
        }
        return true;
    });
    limparMapaCaixa();
    utilizador_->setCurrentIndex(-1);
}

void MiscellaneousWindow::limparMapaCaixa()
{
    condominio1_->clear();
    frameTipo_->setEnabled(false);
    gestor1_->setCurrentIndex(-1);
    inicioCaixa_.date->setDate(QDate(today_.year(), today_.month(), 1));
    inicioCaixa_.tick->setChecked(false);
    fimCaixa_.date->setDate(today_);
    fimCaixa_.tick->setChecked(false);
    for (QCheckBox* box : formas_)
        box->setChecked(true);
    detalhada_->setChecked(true);
    show_[0]->setChecked(true);
    order_[2]->setChecked(true);
    agrupar_->setChecked(true);
    resumo_->setChecked(true);
}

PaymentMethods MiscellaneousWindow::formasPagamento() const
{
    PaymentMethods methods;
    for (int i = 0; i < kPaymentMethods; ++i)
        methods.ticked[std::size_t(i)] = formas_[std::size_t(i)]->isChecked();
    return methods;
}

void MiscellaneousWindow::listaMapaCaixa()
{
    CashMapRequest request;
    request.condominio = condominio1_->text();
    request.gestor = gestor1_->currentIndex() >= 0 ? gestor1_->currentText() : QString();
    request.period.start = inicioCaixa_.value();
    request.period.end = fimCaixa_.value();
    request.formas = formasPagamento();
    if (utilizador_->currentIndex() >= 0) {
        request.registadoPor = utilizador_->currentData().toLongLong();
        request.registadoPorNome = utilizador_->currentText();
    }
    request.apresentar = show_[1]->isChecked()   ? CashMapShow::SoReceitas
                         : show_[2]->isChecked() ? CashMapShow::SoDespesas
                                                 : CashMapShow::ReceitasEDespesas;
    request.ordem = order_[0]->isChecked()   ? CashMapOrder::Data
                    : order_[1]->isChecked() ? CashMapOrder::Documento
                                             : CashMapOrder::Condominio;
    request.detalhada = detalhada_->isChecked();
    request.agrupar = agrupar_->isChecked();
    request.resumo = resumo_->isChecked();
    runListing(
        this, session_,
        [request](db::Database& db, const ListingContext& context) {
            return listings::listaMapaCaixa(db, request, context);
        },
        [this](int field) {
            if (field == int(CashMapField::Condominio))
                condominio1_->combo()->setFocus();
            else if (field == int(CashMapField::Gestor))
                gestor1_->setFocus();
        });
}

// --- Page 1 "Depósito de cheques" ----------------------------------------------

void MiscellaneousWindow::buildDeposito()
{
    QWidget* page = FILE_LOCAL::newPage(tabs_, session_.text(txt::DepositoDeCheques), QStringLiteral("Pagina1"));
    condominio2_ = condominiumBox(QStringLiteral("cmbCondominio2"), {}, false);
    gestor2_ = userList(QStringLiteral("cmbGestor2"));
    inicioDeposito_ = tickedDate(QStringLiteral("DtInicioDeposito"), true);
    fimDeposito_ = tickedDate(QStringLiteral("DtFimDeposito"), true);
    contasLabel_ = label(txt::ContaUsoGeral, QStringLiteral("lblContasGerais"));
    contasGerais_ = plainList(QStringLiteral("cboContasGerais"));
    numerarioLabel_ = label(txt::ValorEmNumerario, QStringLiteral("lblNumerario"));
    numerarioBox_ = new QLineEdit(QStringLiteral("0,00"), this);
    numerarioBox_->setObjectName(QStringLiteral("txtNumerario"));
    numerarioBox_->setAlignment(Qt::AlignRight);
    lumiro::ui::filtraValor(numerarioBox_, validators::AmountBox{}, session_.languageOffset);
    new FILE_LOCAL::SelectsOnFocus(numerarioBox_);

    FILE_LOCAL::rowIn(page, {label(txt::Condominio, QStringLiteral("Labels4")), condominio2_->combo()});
    FILE_LOCAL::rowIn(page, {label(txt::Gestor_11073, QStringLiteral("Labels5")), gestor2_});
    FILE_LOCAL::rowIn(page, {label(txt::DesdeODia, QStringLiteral("Labels6")), inicioDeposito_.tick, inicioDeposito_.date,
                             label(txt::AteAoDia, QStringLiteral("Labels7")), fimDeposito_.tick, fimDeposito_.date});
    FILE_LOCAL::rowIn(page, {contasLabel_, contasGerais_});
    FILE_LOCAL::rowIn(page, {numerarioLabel_, numerarioBox_});
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);

    connect(condominio2_->combo(), qOverload<int>(&QComboBox::activated), this, [this](int index) {
        boxes_.condominiumChosen(index >= 0, contasGerais_->currentIndex() >= 0);
        showDepositBoxes();
    });
    new FILE_LOCAL::EditingKeys(condominio2_->combo(), [this] {
        boxes_.condominiumKeyCleared();
        showDepositBoxes();
    });
    connect(contasGerais_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        boxes_.accountChosen(index >= 0);
        showDepositBoxes();
    });
    lumiro::ui::clearsChoiceOnKeys(contasGerais_, {Qt::Key_Backspace, Qt::Key_Delete}, [this] {
        boxes_.accountCleared();
        showDepositBoxes();
    });
    onLeave(numerarioBox_, [this] {
        leaveNumerario();
        return true;
    });

    chain(gestor2_, inicioDeposito_.tick);
    // A start after the end unticks the date just left.
    onLeave(inicioDeposito_.date, [this] {
        if (datesInverted(inicioDeposito_.value(), fimDeposito_.value())) {
            warn(txt::DataInvalidaSuperiorADataDe_10648);
            inicioDeposito_.tick->setChecked(false);
        }
        return true;
    });
    onLeave(fimDeposito_.date, [this] {
        if (datesInverted(inicioDeposito_.value(), fimDeposito_.value())) {
            warn(txt::DataInvalidaInferiorADataInicial_10657);
            fimDeposito_.tick->setChecked(false);
        }
        return true;
    });
    onEnter(inicioDeposito_.date, [this] {
        if (datesInverted(inicioDeposito_.value(), fimDeposito_.value())) {
            warn(txt::DataInvalidaSuperiorADataDe_10659);
            inicioDeposito_.tick->setChecked(false);
            return;
        }
        fimDeposito_.date->setFocus(Qt::TabFocusReason);
    });
    onEnter(fimDeposito_.date, [this] {
        if (datesInverted(inicioDeposito_.value(), fimDeposito_.value())) {
            warn(txt::DataInvalidaInferiorADataInicial_10657);
            fimDeposito_.tick->setChecked(false);
            return;
        }
        imprimeListagem();
    });
    limparDeposito();
    showDepositBoxes();
}

void MiscellaneousWindow::showDepositBoxes()
{
    contasLabel_->setVisible(boxes_.contaVisible);
    contasGerais_->setVisible(boxes_.contaVisible);
    numerarioLabel_->setVisible(boxes_.numerarioVisible);
    numerarioBox_->setVisible(boxes_.numerarioVisible);
}

void MiscellaneousWindow::leaveNumerario()
{
    const CashValue cash = readCashBox(numerarioBox_->text());
    numerario_ = cash.value;
    numerarioBox_->setText(cash.shown);
}

void MiscellaneousWindow::limparDeposito()
{
    condominio2_->clear();
    gestor2_->setCurrentIndex(-1);
    inicioDeposito_.date->setDate(today_);
    inicioDeposito_.tick->setChecked(true);
    fimDeposito_.date->setDate(today_);
    fimDeposito_.tick->setChecked(true);
    numerarioBox_->setText(QStringLiteral("0,00"));
    numerario_ = Money();
}

void MiscellaneousWindow::listaDepositoCheques()
{
    ChequeDepositRequest request;
    request.condominio = condominio2_->text();
    request.gestor = gestor2_->currentIndex() >= 0 ? gestor2_->currentText() : QString();
    request.period.start = inicioDeposito_.value();
    request.period.end = fimDeposito_.value();
    // The account counts while its box is shown.
    if (boxes_.contaVisible && contasGerais_->currentIndex() >= 0) {
        request.conta = contasGerais_->currentData().toLongLong();
        request.contaTexto = contasGerais_->currentText();
    }
    request.numerario = numerario_;
    request.temNumerario = boxes_.numerarioVisible;
    runListing(
        this, session_,
        [request](db::Database& db, const ListingContext& context) {
            return listings::listaDepositoCheques(db, request, context);
        },
        [this](int field) {
            if (field == int(ChequeDepositField::Condominio))
                condominio2_->combo()->setFocus();
            else if (field == int(ChequeDepositField::Gestor))
                gestor2_->setFocus();
        });
}

// --- Page 2 "Fracções em contencioso" -----------------------------------------

void MiscellaneousWindow::buildContencioso()
{
    QWidget* page = FILE_LOCAL::newPage(tabs_, session_.text(txt::FraccoesEmContencioso), QStringLiteral("Pagina2"));
    condominio3_ = condominiumBox(QStringLiteral("cmbCondominio3"), {}, false);
    gestor3_ = userList(QStringLiteral("cmbGestor3"));
    estado_ = plainList(QStringLiteral("cmbEstCont"));
    lumiro::ui::clearsChoiceOnKeys(estado_, {Qt::Key_Backspace, Qt::Key_Delete});
    inicioContencioso_ = tickedDate(QStringLiteral("DtInicioContencioso"), false);
    fimContencioso_ = tickedDate(QStringLiteral("DtFimContencioso"), false);

    FILE_LOCAL::rowIn(page, {label(txt::Condominio, QStringLiteral("Labels8")), condominio3_->combo()});
    FILE_LOCAL::rowIn(page, {label(txt::Gestor_11073, QStringLiteral("Labels9")), gestor3_});
    FILE_LOCAL::rowIn(page, {label(txt::Estado, QStringLiteral("Labels10")), estado_});
    FILE_LOCAL::rowIn(page, {label(txt::DesdeODia, QStringLiteral("Labels11")), inicioContencioso_.tick,
                             inicioContencioso_.date, label(txt::AteAoDia, QStringLiteral("Labels12")),
                             fimContencioso_.tick, fimContencioso_.date});
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);

    chain(condominio3_->combo(), gestor3_);
    chain(gestor3_, estado_);
    onEnter(estado_, [this] { runPage(Contencioso); });
    limparContencioso();
}

bool MiscellaneousWindow::litigationDatesInOrder()
{
    if (!datesInverted(inicioContencioso_.value(), fimContencioso_.value()))
        return true;
    warn(txt::DataInvalidaADataFinalNao);
    fimContencioso_.tick->setChecked(false);
    return false;
}

void MiscellaneousWindow::listaFraccoesContencioso()
{
    if (!litigationDatesInOrder())
        return;
    LitigationRequest request;
    request.condominio = condominio3_->text();
    request.gestor = gestor3_->currentIndex() >= 0 ? gestor3_->currentText() : QString();
    request.estado = estado_->currentIndex() >= 0 ? estado_->currentText() : QString();
    request.period.start = inicioContencioso_.value();
    request.period.end = fimContencioso_.value();
    runListing(
        this, session_,
        [request](db::Database& db, const ListingContext& context) {
            return listings::listaFraccoesContencioso(db, request, context);
        },
        [this](int field) {
            switch (LitigationField(field)) {
            case LitigationField::Condominio: condominio3_->combo()->setFocus(); break;
            case LitigationField::Gestor: gestor3_->setFocus(); break;
            case LitigationField::Estado: estado_->setFocus(); break;
            case LitigationField::Fim: fimContencioso_.tick->setChecked(false); break;
            case LitigationField::None: break;
            }
        });
}

void MiscellaneousWindow::limparContencioso()
{
    condominio3_->clear();
    gestor3_->setCurrentIndex(-1);
    estado_->setCurrentIndex(-1);
    inicioContencioso_.tick->setChecked(false);
    fimContencioso_.tick->setChecked(false);
}

// --- Page 3 "Rubricas Orçamentadas" --------------------------------------------

void MiscellaneousWindow::buildRubricas()
{
    QWidget* page = FILE_LOCAL::newPage(tabs_, session_.text(txt::RubricasOrcamentadas), QStringLiteral("Pagina3"));
    rubrica_ = plainList(QStringLiteral("cmbRubrica"));
    rubrica_->setEditable(true);
    rubrica_->setInsertPolicy(QComboBox::NoInsert);
    lumiro::ui::filtraTexto(rubrica_);
    gestor4_ = userList(QStringLiteral("cmbGestor4"));
    exercicio_ = new MaskedBox(QStringLiteral("####"), this);
    exercicio_->setObjectName(QStringLiteral("mkbExercicio"));
    listagem4_ = plainList(QStringLiteral("cmbListagem4"));
    listagem4_->addItem(session_.text(txt::Resumida));
    listagem4_->addItem(session_.text(txt::Detalhada));

    FILE_LOCAL::rowIn(page, {label(txt::Rubrica, QStringLiteral("Labels13")), rubrica_});
    FILE_LOCAL::rowIn(page, {label(txt::Gestor_11073, QStringLiteral("Labels14")), gestor4_});
    FILE_LOCAL::rowIn(page, {label(txt::Exercicio, QStringLiteral("Labels15")), exercicio_});
    FILE_LOCAL::rowIn(page, {label(txt::Formato, QStringLiteral("Labels16")), listagem4_});
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);

    // A heading's name must be a heading's.
    onLeave(rubrica_, [this] {
        const QString nome = rubrica_->currentText().trimmed();
        if (nome.isEmpty() || namedKey(session_.db(), NamedList::Rubricas, nome) != 0)
            return true;
        rubrica_->setCurrentIndex(-1);
        rubrica_->setEditText(QString());
        warn(txt::RegistoInexistente);
        return false;
    });
    chain(rubrica_, gestor4_);
    chain(gestor4_, exercicio_);
    chain(exercicio_, listagem4_);
    onEnter(listagem4_, [this] { runPage(Rubricas); });
    limparRubricas();
    listagem4_->setCurrentIndex(0);
}

void MiscellaneousWindow::listaRubricasOrcamentadas()
{
    // The year is required: an empty or partly typed one is told and focused.
    if (!yearInBox(exercicio_->maskedText())) {
        tell(session_.text(txt::ExercicioEDePreenchimentoObrigatorio), MessageKind::Information);
        exercicio_->setFocus();
        return;
    }
    BudgetedHeadingsRequest request;
    request.exercicio = exercicio_->maskedText();
    request.rubrica = rubrica_->currentText();
    request.gestor = gestor4_->currentIndex() >= 0 ? gestor4_->currentText() : QString();
    // Without a choice the format is the detailed one.
    request.detalhada = listagem4_->currentIndex() != 0;
    runListing(
        this, session_,
        [request](db::Database& db, const ListingContext& context) {
            return listings::listaRubricasOrcamentadas(db, request, context);
        },
        [this](int field) {
            switch (BudgetedHeadingsField(field)) {
            case BudgetedHeadingsField::Exercicio: exercicio_->setFocus(); break;
            case BudgetedHeadingsField::Rubrica: rubrica_->setFocus(); break;
            case BudgetedHeadingsField::Gestor: gestor4_->setFocus(); break;
            case BudgetedHeadingsField::None: break;
            }
        });
}

void MiscellaneousWindow::limparRubricas()
{
    rubrica_->setCurrentIndex(-1);
    rubrica_->setEditText(QString());
    gestor4_->setCurrentIndex(-1);
    exercicio_->setMaskedText(QString());
    listagem4_->setCurrentIndex(-1);
}

// --- Page 4, the direct-debit list (hidden) ------------------------------------

void MiscellaneousWindow::buildDebitoConta()
{
    QWidget* page = FILE_LOCAL::newPage(tabs_, QStringLiteral("ForaUso"), QStringLiteral("Pagina4"));
    banco_ = new QLineEdit(this);
    banco_->setObjectName(QStringLiteral("txtBanco"));
    dtAteBanco_ = new MaskedBox(QStringLiteral("##-##-####"), this);
    dtAteBanco_->setObjectName(QStringLiteral("mkbDtAteBAnco"));
    dtAteBanco_->setMaskedText(dates::format(today_));
    auto* banco = new QLabel(QStringLiteral("Banco"), this);
    banco->setObjectName(QStringLiteral("Labels17"));
    auto* ate = new QLabel(QStringLiteral("Até"), this);
    ate->setObjectName(QStringLiteral("Labels18"));
    auto* nota = new QLabel(QStringLiteral("Esta era para débito em conta"), this);
    nota->setObjectName(QStringLiteral("Label1"));

    FILE_LOCAL::rowIn(page, {banco, banco_});
    FILE_LOCAL::rowIn(page, {ate, dtAteBanco_});
    FILE_LOCAL::rowIn(page, {nota});
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
    chain(banco_, dtAteBanco_);
    onEnter(dtAteBanco_, [this] { runPage(DebitoConta); });
}

void MiscellaneousWindow::listaDebitoConta()
{
    DirectDebitRequest request;
    request.banco = banco_->text();
    request.ate = dtAteBanco_->maskedText();
    runListing(
        this, session_,
        [request](db::Database& db, const ListingContext& context) {
            return listings::listaDebitoConta(db, request, context);
        },
        [this](int field) {
            if (field == int(DirectDebitField::Ate))
                dtAteBanco_->setFocus();
        });
}

// --- Page 5 "Declaração de IRS" ------------------------------------------------

void MiscellaneousWindow::buildDeclaracao()
{
    QWidget* page = FILE_LOCAL::newPage(tabs_, session_.text(txt::DeclaracaoDeIRS), QStringLiteral("Pagina5"));
    scope_ = new CondominiumScope(this, session_, {.box = {.clearKeys = {Qt::Key_Backspace}, .filledAtOnce = false}});
    scope_->box()->combo()->setObjectName(QStringLiteral("CmbCondominio"));
    ano_ = new MaskedBox(QStringLiteral("####"), this);
    ano_->setObjectName(QStringLiteral("MkeAno"));
    local_ = new QLineEdit(this);
    local_->setObjectName(QStringLiteral("txtLocal"));
    dataIRS_ = new QDateEdit(today_, this);
    dataIRS_->setObjectName(QStringLiteral("dtIRS"));
    dataIRS_->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dataIRS_->setCalendarPopup(true);
    QLabel* localLabel = label(txt::Local, QStringLiteral("Labels22"));
    QLabel* dataLabel = label(txt::Data, QStringLiteral("Labels23"));
    const QString tip = QStringLiteral("Para impressão na declaração");
    for (QWidget* w : std::initializer_list<QWidget*>{local_, dataIRS_, localLabel, dataLabel})
        w->setToolTip(tip);

    auto* l = static_cast<QVBoxLayout*>(page->layout());
    l->addLayout(scope_->modeRow());
    l->addLayout(scope_->boxRow());
    l->addWidget(scope_->grid(), 1);
    FILE_LOCAL::rowIn(page, {label(txt::AnoFiscal, QStringLiteral("Labels21")), ano_});
    FILE_LOCAL::rowIn(page, {localLabel, local_, dataLabel, dataIRS_});

    // The fiscal year must have four digits; the focus stays until it has.
    onLeave(ano_, [this] {
        if (validYearBox(ano_->maskedText()))
            return true;
        tell(session_.text(txt::PorFavorInsiraUmAnoValido), MessageKind::Information);
        return false;
    });
    resetDeclaracao();
}

void MiscellaneousWindow::listaDeclaracaoIRS()
{
    TaxDeclarationRequest request;
    request.lote = !scope_->individual();
    if (request.lote)
        request.marcados = markedCodes(scope_->batch());
    else
        request.condominio = scope_->box()->text();
    request.ano = ano_->maskedText();
    request.local = local_->text();
    request.data = dataIRS_->date();
    runListing(
        this, session_,
        [request](db::Database& db, const ListingContext& context) {
            return listings::listaDeclaracaoIRS(db, request, context);
        },
        [this](int field) {
            if (field == int(TaxDeclarationField::Ano))
                ano_->setFocus();
            else if (field == int(TaxDeclarationField::Condominio) && scope_->individual())
                scope_->box()->combo()->setFocus();
        });
}

void MiscellaneousWindow::limparDeclaracao()
{
    local_->setText(SetupRow::read(session_.db()).local());
    resetDeclaracao();
}

void MiscellaneousWindow::resetDeclaracao()
{
    dataIRS_->setDate(today_);
    ano_->setMaskedText(QString::number(today_.year()));
    scope_->setIndividual(true);
    scope_->box()->clear();
}

// --- Commands ------------------------------------------------------------------

void MiscellaneousWindow::updatePrint()
{
    if (tabs_)
        setCommandEnabled(FILE_LOCAL::Imprimir, !printing_ && listings_.contains(tabs_->currentIndex()));
}

void MiscellaneousWindow::imprimeListagem()
{
    runPage(tabs_->currentIndex());
}

void MiscellaneousWindow::runPage(int page)
{
    const auto listing = listings_.find(page);
    if (printing_ || listing == listings_.end())
        return;
    // A second press while the listing runs starts nothing.
    printing_ = true;
    setCommandEnabled(FILE_LOCAL::Imprimir, false);
    run(setup_.location, listing->second);
    printing_ = false;
    updatePrint();
}

void MiscellaneousWindow::limpar()
{
    switch (tabs_->currentIndex()) {
    case MapaCaixa:
        limparMapaCaixa();
        condominio1_->combo()->setFocus();
        break;
    case DepositoCheques:
        limparDeposito();
        condominio2_->combo()->setFocus();
        break;
    case Contencioso:
        limparContencioso();
        condominio3_->combo()->setFocus();
        break;
    case Rubricas:
        limparRubricas();
        rubrica_->setFocus();
        break;
    case DeclaracaoIRS:
        limparDeclaracao();
        scope_->box()->combo()->setFocus();
        break;
    default:
        break;
    }
}

} // namespace lumiro::listings::ui
