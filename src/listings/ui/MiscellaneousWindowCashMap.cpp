// The miscellaneous window's page "Mapa de caixa".
#include "listings/ui/MiscellaneousWindowPages.h"

#include "listings/CashMap.h"
#include "listings/ui/ListingRunner.h"

#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/CondominiumBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace lumiro::listings::ui {

using lumiro::ui::CondominiumBox;

// Makes every control of the page, lays them out in rows, wires the type frame and the date check,
// and ends with reset(), so the page opens with the criteria that "Limpar" restores, without
// moving the focus.
CashMapPage::CashMapPage(MiscellaneousWindow& window) : MiscellaneousPage(window, MiscellaneousWindow::MapaCaixa)
{
    // Delete is the box's own clear key; the clearsChoiceOnKeys call further down also disables
    // the type frame on that key.
    condominio_ = condominiumBox(QStringLiteral("cmbCondominio1"), {Qt::Key_Delete});
    gestor_ = userList(QStringLiteral("cmbGestor1"), false);
    inicio_ = tickedDate(QStringLiteral("dtInicioCaixa"), false);
    fim_ = tickedDate(QStringLiteral("dtFimCaixa"), false);
    auto* formasFrame = new QGroupBox(session_.text(txt::FormasDePagamento), widget());
    formasFrame->setObjectName(QStringLiteral("Labels20"));
    auto* formasLayout = new QHBoxLayout(formasFrame);
    // Position i in formas_ holds the box of PaymentMethod(i), and formasPagamento() reads the
    // ticks back by that same position.
    for (int i = 0; i < kPaymentMethods; ++i) {
        formas_[std::size_t(i)] = checkBox(paymentMethodText(PaymentMethod(i)), QStringLiteral("chkFormaPagamento%1").arg(i));
        formasLayout->addWidget(formas_[std::size_t(i)]);
    }
    // With codes: each user's code is the item's data, which print() sends as registadoPor.
    utilizador_ = userList(QStringLiteral("cboUtilizador"), true);
    detalhada_ = optionButton(txt::Detalhada, QStringLiteral("optTipo0"));
    resumida_ = optionButton(txt::Resumida, QStringLiteral("optTipo1"));
    // The frame is kept as a member so that the condominium signals below can enable and disable
    // it as a whole.
    frameTipo_ = frame(txt::Tipo, QStringLiteral("FrameTipo"), {detalhada_, resumida_});
    // The order of show_ is read by position: print() maps index 1 to receipts only, index 2 to
    // expenses only, and anything else to both.
    show_ = {optionButton(txt::ReceitasEDespesas, QStringLiteral("OptShow0")),
             optionButton(txt::SoReceitas, QStringLiteral("OptShow1")),
             optionButton(txt::SoDespesas, QStringLiteral("OptShow2"))};
    // The order of order_ is read by position in the same way: 0 is date, 1 is document number,
    // otherwise condominium, which reset() ticks.
    order_ = {optionButton(txt::Data, QStringLiteral("optOrder0")), optionButton(txt::NDocumento, QStringLiteral("optOrder1")),
              optionButton(txt::Condominio, QStringLiteral("optOrder2"))};
    agrupar_ = checkBox(txt::AgruparReceitasEDespesas, QStringLiteral("chkAgrupar"));
    resumo_ = checkBox(txt::ApresentarResumo, QStringLiteral("chkResumo"));

    row({label(txt::Condominio, QStringLiteral("Labels0")), condominio_->combo()});
    row({label(txt::Gestor_11073, QStringLiteral("Labels1")), gestor_});
    row({label(txt::DesdeODia, QStringLiteral("Labels2")), inicio_.tick, inicio_.date,
         label(txt::AteAoDia, QStringLiteral("Labels3")), fim_.tick, fim_.date});
    row({formasFrame});
    row({label(txt::RegistadoPor, QStringLiteral("Labels24")), utilizador_});
    row({frameTipo_, frame(txt::Apresentar, QStringLiteral("aFrame1"), {show_[0], show_[1], show_[2]}, true),
         frame(txt::OrdenarPor, QStringLiteral("aFrame0"), {order_[0], order_[1], order_[2]}, true)});
    row({agrupar_, resumo_});
    endRows();

    // The type frame serves one condominium chosen from the list.
    QObject::connect(condominio_->combo(), qOverload<int>(&QComboBox::activated), widget(), [this](int index) {
        // Choosing a condominium also ticks Detalhada again, so a Resumida left from an earlier
        // choice does not carry over to the new one.
        frameTipo_->setEnabled(index >= 0);
        if (index >= 0)
            detalhada_->setChecked(true);
    });
    // Clearing the box, having its text refused and pressing Delete all end with the type frame
    // disabled.
    QObject::connect(condominio_, &CondominiumBox::cleared, widget(), [this] { frameTipo_->setEnabled(false); });
    QObject::connect(condominio_, &CondominiumBox::refused, widget(), [this] { frameTipo_->setEnabled(false); });
    lumiro::ui::clearsChoiceOnKeys(condominio_->combo(), {Qt::Key_Delete}, [this] { frameTipo_->setEnabled(false); });
    chain(gestor_, inicio_);
    // Enter in the first day does nothing.
    onEnter(inicio_, [] {});
    // An end before the start unticks the start.
    onLeave(fim_.date, [this] {
        // The start is the tick given up, so the period keeps only its end; returning true still
        // lets the focus leave the end date.
        if (datesInverted(inicio_.value(), fim_.value())) {
            warn(txt::DataInvalidaInferiorADataInicial_10657);
            inicio_.tick->setChecked(false);
        }
        return true;
    });
    reset();
}

void CashMapPage::reset()
{
    condominio_->clear();
    frameTipo_->setEnabled(false);
    gestor_->setCurrentIndex(-1);
    // The start proposes the first day of today_'s month: a today_ on day 17 gives day 1 of that
    // month, and the end gives today_ itself. Both stay unticked, so neither bounds the period
    // until it is ticked.
    inicio_.date->setDate(QDate(today_.year(), today_.month(), 1));
    inicio_.tick->setChecked(false);
    fim_.date->setDate(today_);
    fim_.tick->setChecked(false);
    // Every payment method is ticked, so the map starts with all of them.
    for (QCheckBox* box : formas_)
        box->setChecked(true);
    detalhada_->setChecked(true);
    show_[0]->setChecked(true);
    order_[2]->setChecked(true);
    agrupar_->setChecked(true);
    resumo_->setChecked(true);
}

void CashMapPage::clear()
{
    reset();
    // "Limpar" is reset() plus the focus in the condominium box, the page's first box.
    condominio_->combo()->setFocus();
}

PaymentMethods CashMapPage::formasPagamento() const
{
    PaymentMethods methods;
    // Each tick is copied by position, so methods.ticked[i] answers for PaymentMethod(i).
    for (int i = 0; i < kPaymentMethods; ++i)
        methods.ticked[std::size_t(i)] = formas_[std::size_t(i)]->isChecked();
    return methods;
}

void CashMapPage::print()
{
    CashMapRequest request;
    request.condominio = condominio_->text();
    // With no manager chosen an empty string is sent, even if text is left in the box.
    request.gestor = gestor_->currentIndex() >= 0 ? gestor_->currentText() : QString();
    // An unticked date gives an empty value, which leaves that end of the period open.
    request.period.start = inicio_.value();
    request.period.end = fim_.value();
    request.formas = formasPagamento();
    // The user counts only when one is chosen: the code comes from the item's data and the name
    // comes along with it for the listing.
    if (utilizador_->currentIndex() >= 0) {
        request.registadoPor = utilizador_->currentData().toLongLong();
        request.registadoPorNome = utilizador_->currentText();
    }
    // The ticks are tested in order: with show_[1] ticked the map shows receipts only, with
    // show_[2] expenses only, and with show_[0] or none of them both.
    request.apresentar = show_[1]->isChecked()   ? CashMapShow::SoReceitas
                         : show_[2]->isChecked() ? CashMapShow::SoDespesas
                                                 : CashMapShow::ReceitasEDespesas;
    request.ordem = order_[0]->isChecked()   ? CashMapOrder::Data
                    : order_[1]->isChecked() ? CashMapOrder::Documento
                                             : CashMapOrder::Condominio;
    // Read whether the type frame is enabled or not.
    request.detalhada = detalhada_->isChecked();
    request.agrupar = agrupar_->isChecked();
    request.resumo = resumo_->isChecked();
    // The request is captured by value, so the listing runs with the criteria as they stood at
    // "Imprimir". The second callback puts the focus in the control of the field it is given; any
    // other field leaves the focus where it is.
    runListing(
        &window_, session_,
        [request](db::Database& db, const ListingContext& context) {
            return listings::listaMapaCaixa(db, request, context);
        },
        [this](int field) {
            if (field == int(CashMapField::Condominio))
                condominio_->combo()->setFocus();
            else if (field == int(CashMapField::Gestor))
                gestor_->setFocus();
        });
}

} // namespace lumiro::listings::ui
