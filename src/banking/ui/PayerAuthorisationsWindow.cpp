/*
 * A modal dialog for one payer's direct-debit authorisations. The list of authorisations sits
 * above a detail pane showing one of them, browsed by 1-based index through the toolbar, the keys
 * or a click. carrega loads the list and the condominiums the payer can use; with no authorisation
 * it goes straight into new entry. A novo_ flag switches the dialog between browsing (buttons
 * "Novo"/"Alterar") and new entry (buttons "Gravar"/"Cancelar", with the condominium list shown).
 * Saves, changes and deletions go through PayerAuthorisations; after each success preencheADCs
 * reloads lista_ and the first entry is shown.
 */
#include "PayerAuthorisationsWindow.h"

#include "banking/ui/BankBoxes.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Toolbars.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumiro::banking::ui {

namespace {

// The position in this table is the radio-button index. A stored state value n selects button n-1
// in mostra, and estado() maps a checked button back through the same table.
const adc::Estado kEstados[4] = {adc::Estado::Activa, adc::Estado::EmEspera, adc::Estado::Cancelada,
                                 adc::Estado::Enviada};

} // namespace

PayerAuthorisationsWindow::PayerAuthorisationsWindow(Session& session, std::int64_t codPagador,
                                                     const QString& nomePagador, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , codPagador_(codPagador)
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    setObjectName(QStringLiteral("SDD_ADCsPagador"));
    setWindowTitle(t(txt::GestaoDasAutorizacoesDeDebitoEm));

    pagador_ = named(new QLabel(nomePagador, this), QStringLiteral("LabelPagador"));
    navegacao_ = named(new QToolBar(this), QStringLiteral("tbNavegacao"));
    const std::vector<QAction*> nav = addCommands(navegacao_, {QStringLiteral("|<"), QStringLiteral("<"),
                                                               QStringLiteral(">"), QStringLiteral(">|")},
                                                  {QStringLiteral("Primeiro"), QStringLiteral("Anterior"),
                                                   QStringLiteral("Seguinte"), QStringLiteral("Ultimo")});
    // Each action's index is its Navigation value (Primeiro 0 to Ultimo 3), which navega passes on
    // unchanged.
    for (int i = 0; i < 4; ++i) {
        navigation_[std::size_t(i)] = nav[std::size_t(i)];
        connect(nav[std::size_t(i)], &QAction::triggered, this, [this, i] { navega(i); });
    }

    adcs_ = named(new QTreeWidget(this), QStringLiteral("lvADCs"));
    adcs_->setRootIsDecorated(false);
    adcs_->setHeaderLabels({t(txt::Condominio), t(txt::NADC), t(txt::Estado)});
    adcs_->setMaximumHeight(130);

    auto* detalhe = named(new QGroupBox(this), QStringLiteral("fraDetalhe"));
    condominio_ = named(new QLabel(detalhe), QStringLiteral("LabelCondominio"));
    numero_ = digitsBox(detalhe, QStringLiteral("TextNumeroADC"), adc::kDigitosNumero);
    digitos_ = digitsBox(detalhe, QStringLiteral("TextCheckDigits"), 2);
    checkDigits_ = named(new QPushButton(t(txt::GerarDigitosDeControle), detalhe), QStringLiteral("btnCheckDigits"));
    auto* estado = named(new QGroupBox(t(txt::EstadoADC), detalhe), QStringLiteral("fraEstado"));
    auto* el = new QVBoxLayout(estado);
    for (int i = 0; i < 4; ++i) {
        estados_[std::size_t(i)] = named(new QRadioButton(t(adc::textoOpcao(kEstados[i])), estado),
                                         QStringLiteral("optEstado%1").arg(i));
        el->addWidget(estados_[std::size_t(i)]);
    }
    listCondominios_ = named(new QListWidget(detalhe), QStringLiteral("ListCondominios"));
    auto* dl = new QGridLayout(detalhe);
    dl->addWidget(new QLabel(t(txt::Condominio), detalhe), 0, 0);
    dl->addWidget(condominio_, 0, 1, 1, 3);
    dl->addWidget(listCondominios_, 1, 0, 1, 4);
    dl->addWidget(new QLabel(t(txt::NADC), detalhe), 2, 0);
    dl->addWidget(numero_, 2, 1);
    dl->addWidget(digitos_, 2, 2);
    dl->addWidget(checkDigits_, 2, 3);
    dl->addWidget(estado, 3, 0, 1, 4);

    gravar_ = named(new QPushButton(detalhe), QStringLiteral("btnGravar"));
    alterarCancelar_ = named(new QPushButton(this), QStringLiteral("btnAlterarCancelar"));
    eliminar_ = named(new QPushButton(t(txt::Eliminar), this), QStringLiteral("btnEliminar"));
    auto* sair = named(new QPushButton(t(txt::Sair), this), QStringLiteral("btnSair"));
    // With auto-default off, pressing Enter in a box does not trigger whichever button last had
    // focus.
    for (QPushButton* b : {gravar_, alterarCancelar_, eliminar_, sair, checkDigits_})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {gravar_, alterarCancelar_, eliminar_})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pagador_);
    layout->addWidget(navegacao_);
    layout->addWidget(adcs_);
    layout->addWidget(detalhe);
    layout->addLayout(buttons);

    // Called while lista_ is still empty, this hides "Alterar" until carrega loads the list.
    modoConsulta();
    // Check digits can be generated only when the trimmed number has exactly adc::kDigitosNumero
    // digits.
    connect(numero_, &QLineEdit::textChanged, this,
            [this] { checkDigits_->setEnabled(numero_->text().trimmed().size() == adc::kDigitosNumero); });
    connect(listCondominios_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < int(condominios_.size()))
            condominio_->setText(listCondominios_->item(row)->text());
    });
    // The tree index is 0-based and mostra is 1-based, hence the +1.
    connect(adcs_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { mostra(adcs_->indexOfTopLevelItem(item) + 1); });
    connect(gravar_, &QPushButton::clicked, this, &PayerAuthorisationsWindow::gravar);
    connect(alterarCancelar_, &QPushButton::clicked, this, &PayerAuthorisationsWindow::alterarCancelar);
    connect(eliminar_, &QPushButton::clicked, this, &PayerAuthorisationsWindow::eliminar);
    connect(checkDigits_, &QPushButton::clicked, this, &PayerAuthorisationsWindow::geraDigitos);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    checkDigits_->setEnabled(false);
}

// The list and the condominiums load in one action. If it fails, false is returned and the caller
// deletes the dialog. Otherwise the first authorisation is shown, or, with none, the form is
// cleared and new entry starts, which fails when no condominium is available.
bool PayerAuthorisationsWindow::carrega()
{
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("SDD_ADCsPagador"), [this] {
            preencheADCs();
            condominios_ = PayerAuthorisations::condominios(session_.db(), codPagador_);
        }))
        return false;
    for (const AdcCondominium& c : condominios_)
        listCondominios_->addItem(c.item());
    if (!lista_.empty()) {
        mostra(1);
        return true;
    }
    limpaADC();
    return entraNovo();
}

void PayerAuthorisationsWindow::preencheADCs()
{
    lista_ = PayerAuthorisations::lista(session_.db(), codPagador_);
    adcs_->clear();
    for (const PayerAdc& a : lista_) {
        QStringList cells{a.condominio, a.numeroADC};
        // A state with no list text (id 0) leaves the third cell out.
        const int estado = adc::textoLista(a.estado);
        if (estado != 0)
            cells << session_.text(estado);
        auto* item = new QTreeWidgetItem(adcs_, cells);
        item->setToolTip(1, session_.text(txt::NDaAutorizacao));
        item->setToolTip(2, session_.text(txt::NDaAutorizacao));
    }
    // The navigation bar is shown only when there is more than one authorisation to step through.
    navegacao_->setVisible(lista_.size() > 1);
}

void PayerAuthorisationsWindow::limpaADC()
{
    condominio_->clear();
    numero_->clear();
    digitos_->clear();
    // Cleared, the state defaults to the first button, Activa.
    estados_[0]->setChecked(true);
}

void PayerAuthorisationsWindow::mostra(int indice)
{
    if (lista_.empty())
        return;
    const int last = int(lista_.size());
    // The index is clamped to the list. With 3 entries, mostra(0) shows 1 and mostra(5) shows 3,
    // so the navigation commands never need bounds checks.
    indice_ = std::clamp(indice, 1, last);
    const PayerAdc& a = lista_[std::size_t(indice_ - 1)];
    condominio_->setText(QLatin1Char(' ') + a.condominio + QStringLiteral(" - ") + a.nome);
    numero_->setText(a.numero());
    digitos_->setText(a.digitos());
    // A state outside 1 to 4 leaves the radio buttons as they were.
    const int estado = a.estado.toInt();
    if (estado >= 1 && estado <= 4)
        estados_[std::size_t(estado - 1)]->setChecked(true);
    navigation_[Anterior]->setEnabled(indice_ > 1);
    navigation_[Seguinte]->setEnabled(indice_ < last);
    // The tree's signals are blocked while its current item is moved to match the shown entry.
    const QSignalBlocker block(adcs_);
    adcs_->setCurrentItem(adcs_->topLevelItem(indice_ - 1));
}

void PayerAuthorisationsWindow::navega(int command)
{
    mostra(navigationTarget(command, indice_, int(lista_.size())));
}

void PayerAuthorisationsWindow::keyReleaseEvent(QKeyEvent* event)
{
    // The boxes keep their own keys.
    if (!qobject_cast<QLineEdit*>(focusWidget())) {
        if (const int command = navigationOfKey(event->key()); command >= 0) {
            navega(command);
            return;
        }
    }
    QDialog::keyReleaseEvent(event);
}

void PayerAuthorisationsWindow::modoConsulta()
{
    novo_ = false;
    gravar_->setText(session_.text(txt::Novo));
    alterarCancelar_->setText(session_.text(txt::Alterar));
    alterarCancelar_->setVisible(!lista_.empty());
    eliminar_->setEnabled(true);
    listCondominios_->hide();
}

bool PayerAuthorisationsWindow::entraNovo()
{
    // A payer with no condominium to authorise is warned, and the dialog is rejected and reports
    // false.
    if (condominios_.empty()) {
        lumiro::ui::mostraMensagem(this,
                                   session_.text(txt::OCondominioAQueSeEncontra) + QLatin1Char(' ') +
                                       session_.text(txt::EstaHabilitadoAFazerCobrancasPelo),
                                   MessageKind::Warning, session_.languageOffset);
        reject();
        return false;
    }
    novo_ = true;
    gravar_->setText(QStringLiteral("&") + session_.text(txt::Gravar));
    alterarCancelar_->setText(QStringLiteral("&") + session_.text(txt::Cancelar));
    alterarCancelar_->show();
    eliminar_->setEnabled(false);
    listCondominios_->show();
    // New entry preselects the first condominium and starts in the state of the second button,
    // EmEspera.
    listCondominios_->setCurrentRow(0);
    condominio_->setText(listCondominios_->item(0)->text());
    numero_->clear();
    digitos_->clear();
    estados_[1]->setChecked(true);
    return true;
}

adc::Estado PayerAuthorisationsWindow::estado() const
{
    for (int i = 0; i < 4; ++i)
        if (estados_[std::size_t(i)]->isChecked())
            return kEstados[i];
    // With no button checked the state is Activa.
    return adc::Estado::Activa;
}

AdcEntry PayerAuthorisationsWindow::entrada() const
{
    AdcEntry e;
    e.novo = novo_;
    e.numero = numero_->text();
    e.digitos = digitos_->text();
    e.estado = estado();
    // In new entry the condominium and creditor come from the list's current row. While browsing
    // they come from the shown authorisation, and an out-of-range index leaves both empty.
    if (novo_) {
        const int row = listCondominios_->currentRow();
        if (row >= 0 && row < int(condominios_.size())) {
            e.condominio = condominios_[std::size_t(row)].codigo;
            e.credor = PayerAuthorisations::credor(condominios_[std::size_t(row)].idCredor);
        }
    } else if (indice_ >= 1 && indice_ <= int(lista_.size())) {
        const PayerAdc& a = lista_[std::size_t(indice_ - 1)];
        e.condominio = a.condominio;
        e.credor = PayerAuthorisations::credor(a.idCredor);
    }
    return e;
}

void PayerAuthorisationsWindow::gravar()
{
    // While browsing, this button reads "Novo" and only starts new entry.
    if (!novo_) {
        entraNovo();
        return;
    }
    const AdcEntry e = entrada();
    // Validation also gets the current list; any nonempty text is a refusal, shown before anything
    // is written.
    const QString refusal = PayerAuthorisations::valida(e, lista_, session_.languageOffset);
    if (!refusal.isEmpty()) {
        lumiro::ui::mostraMensagem(this, refusal, MessageKind::Warning, session_.languageOffset);
        return;
    }
    AdcOutcome outcome;
    // A failure of the engine is reported; the window stays in new entry.
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("SDD_ADCsPagador.GravarADC"), [&] {
            outcome = PayerAuthorisations::grava(session_, codPagador_, e, condominio_->text());
        }))
        return;
    lumiro::ui::mostraMensagem(this, outcome.message, outcome.kind, session_.languageOffset);
    if (!outcome.ok)
        return;
    // After a successful save the list is reloaded and the dialog returns to browsing at the first
    // entry.
    lumiro::ui::runAction(this, session_, QStringLiteral("SDD_ADCsPagador"), [this] { preencheADCs(); });
    modoConsulta();
    mostra(1);
}

void PayerAuthorisationsWindow::alterarCancelar()
{
    // In new entry this button is "Cancelar": it returns to browsing, showing the first entry or a
    // cleared form when there is none.
    if (novo_) {
        modoConsulta();
        if (lista_.empty())
            limpaADC();
        else
            mostra(1);
        return;
    }
    if (lista_.empty())
        return;
    const AdcEntry e = entrada();
    const QString refusal = PayerAuthorisations::valida(e, lista_, session_.languageOffset);
    if (!refusal.isEmpty()) {
        lumiro::ui::mostraMensagem(this, refusal, MessageKind::Warning, session_.languageOffset);
        return;
    }
    AdcOutcome outcome;
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("SDD_ADCsPagador.Alterar"), [&] {
            // The list is reloaded inside the same action only when the change succeeded, so the
            // refreshed rows match what was stored.
            outcome = PayerAuthorisations::altera(session_, codPagador_, e, condominio_->text().trimmed());
            if (outcome.ok)
                preencheADCs();
        }))
        return;
    // The first entry is shown again only on success; the outcome's message is shown either way.
    if (outcome.ok)
        mostra(1);
    lumiro::ui::mostraMensagem(this, outcome.message, outcome.kind, session_.languageOffset);
}

void PayerAuthorisationsWindow::eliminar()
{
    // The guard leaves nothing to delete when no entry is shown or the shown entry has no
    // condominium.
    if (indice_ < 1 || indice_ > int(lista_.size()))
        return;
    const PayerAdc a = lista_[std::size_t(indice_ - 1)];
    if (a.condominio.isEmpty())
        return;
    // The question names the authorisation's number and must be confirmed before deleting.
    if (!lumiro::ui::pergunta(this, session_.text(txt::TemACertezaDeQueDeseja) + QLatin1Char(' ') + a.numeroADC +
                                        QLatin1Char('?'),
                              session_.languageOffset, true))
        return;
    const AdcOutcome outcome =
        PayerAuthorisations::elimina(session_, codPagador_, a.condominio, a.numeroADC);
    // After a successful delete the list is reloaded. If it is now empty the form is cleared and
    // browsing mode hides "Alterar"; otherwise the first entry is shown.
    if (outcome.ok) {
        lumiro::ui::runAction(this, session_, QStringLiteral("SDD_ADCsPagador"), [this] { preencheADCs(); });
        if (lista_.empty()) {
            limpaADC();
            modoConsulta();
        } else {
            mostra(1);
        }
    }
    lumiro::ui::mostraMensagem(this, outcome.message, outcome.kind, session_.languageOffset);
}

void PayerAuthorisationsWindow::geraDigitos()
{
    // In new entry the creditor is the chosen condominium's; while
    // browsing, the shown authorisation's.
    if (novo_ && listCondominios_->currentRow() < 0) {
        lumiro::ui::mostraMensagem(this, session_, txt::ENecessarioSeleccionarUmCondominio, MessageKind::Warning);
        return;
    }
    const QString numero = numero_->text().trimmed();
    if (numero.isEmpty())
        return;
    // A number shorter than the full length gets an informational message and no digits.
    if (numero.size() < adc::kDigitosNumero) {
        lumiro::ui::mostraMensagem(this, session_, txt::ONDaAutorizacaoDeDebito, MessageKind::Information);
        return;
    }
    // The digits come from the creditor chosen by entrada() and the number read as an integer.
    digitos_->setText(adc::digitosControlo(entrada().credor, numero.toLongLong()));
}

} // namespace lumiro::banking::ui
