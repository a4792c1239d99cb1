// The settings window's behaviour: showing and reading the values, the
// reactions between controls, the keys, cancel and save.
#include "SettingsWindow.h"

#include "core/MaskedText.h"
#include "core/SetupRow.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace lumiro::shell::ui {

namespace {

using ReserveFund = SettingsValues::ReserveFund;

// Selects `button` in its group, or no button at all.
void choose(QButtonGroup* group, QAbstractButton* button)
{
    if (button) {
        button->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its last checked button. Exclusivity is therefore
    // turned off while every button is cleared, then turned back on.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

} // namespace

void SettingsWindow::connectReactions()
{
    // buttonToggled fires for both the button being unchecked and the one being checked, so
    // agendaChosen can run twice for one change. It only reads state, so this is harmless.
    connect(agenda_, &QButtonGroup::buttonToggled, this, &SettingsWindow::agendaChosen);
    // activated fires only on a user choice, not on setCurrentIndex. That is why showValues sets
    // the visibility of frPerc_ itself.
    connect(fr_, qOverload<int>(&QComboBox::activated), this, &SettingsWindow::reserveFundChosen);
    connect(recibosNegativos_, &QCheckBox::toggled, nomeRecNeg_, &QLineEdit::setEnabled);
    connect(labelAviso_, &QLabel::linkActivated, this, &SettingsWindow::warnDesignations);
    connect(imprimeLocal_, &QRadioButton::toggled, this, [this](bool on) {
        localLabel_->setEnabled(on);
        local_->setEnabled(on);
    });
    // clicked comes only from the user, so showValues checking imprimeLocal_ does not steal focus
    // into local_.
    connect(imprimeLocal_, &QRadioButton::clicked, this, [this] { local_->setFocus(Qt::TabFocusReason); });
    // textChanged also fires when showValues calls setText, so the drawer box follows the printer
    // name until showValues sets gaveta_ afterwards.
    connect(impressora_, &QLineEdit::textChanged, this,
            [this](const QString& name) { gaveta_->setChecked(SettingsForm::drawerForPrinter(name)); });
    connect(jurosMora_, &QCheckBox::toggled, txJurosMora_, &QWidget::setVisible);
    connect(jurosComp_, &QCheckBox::toggled, txJurosComp_, &QWidget::setVisible);
    // Using clicked rather than toggled means only a user tick preselects the fixed-value type.
    // Loading a row with penasPec set and no type keeps the type empty.
    connect(penasPec_, &QCheckBox::clicked, this, [this](bool on) {
        if (!on || tipoPenaliz_->checkedButton())
            return;
        valorFixo_->setChecked(true);
    });
    connect(penasPec_, &QCheckBox::toggled, this, &SettingsWindow::penaltiesChanged);
    connect(tipoPenaliz_, &QButtonGroup::buttonToggled, this, &SettingsWindow::penaltiesChanged);
}

void SettingsWindow::showStored()
{
    try {
        // If loading fails, trataErro reports the error and the controls keep whatever they showed
        // before.
        showValues(SettingsForm::load(session_.db()));
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("MostrarParametros"), e);
    }
}

void SettingsWindow::showValues(const SettingsValues& v)
{
    choose(agenda_, v.avisoAgenda == QLatin1Char('N')   ? naoAvisa_
                    : v.avisoAgenda == QLatin1Char('A') ? avisa_
                    : v.avisoAgenda == QLatin1Char('G') ? avisaGestor_
                                                        : nullptr);
    gestor_->setCurrentIndex(v.gestor.isEmpty() ? -1 : gestor_->findText(v.gestor));
    // Called directly because buttonToggled fires only when the checked button actually changes.
    // The gestor combo's visibility must match even when the same button stays checked.
    agendaChosen();
    confIns_->setChecked(v.confIns);
    confAlt_->setChecked(v.confAlt);
    confElim_->setChecked(v.confElim);
    confImp_->setChecked(v.confImp);
    confCanc_->setChecked(v.confCanc);
    confExec_->setChecked(v.confExec);
    seqDtAviso_->setChecked(v.seqDtAviso);
    seqDtRecibo_->setChecked(v.seqDtRecibo);
    // For example, Manual selects index 1, and None selects -1, which clears the combo.
    fr_->setCurrentIndex(v.fundoReserva == ReserveFund::Percentagem ? 0 : v.fundoReserva == ReserveFund::Manual ? 1 : -1);
    if (v.fundoReserva == ReserveFund::None)
        fr_->setEditText(QString());
    lumiro::ui::mostraMascara(frPerc_, v.frPerc);
    frPerc_->setVisible(v.fundoReserva == ReserveFund::Percentagem);
    frPercLabel_->setVisible(v.fundoReserva == ReserveFund::Percentagem);
    mudaSinal_->setChecked(v.mudaSinal);
    (v.cabecalhoDireita ? cabecalhoDireita_ : cabecalhoEsquerda_)->setChecked(true);
    rodape_->setText(v.rodape);
    alertaContencioso_->setChecked(v.alertaContencioso);
    alertaActas_->setChecked(v.alertaActas);
    alertaSeguro_->setChecked(v.alertaSeguro);

    // The stored count is used directly as the combo index; a value outside the list selects
    // nothing.
    viasAvisos_->setCurrentIndex(v.viasAvisos);
    viasRecibos_->setCurrentIndex(v.viasRecibos);
    viasCreditos_->setCurrentIndex(v.viasCreditos);
    mensOrc_->setText(v.mensOrc);
    mensFR_->setText(v.mensFR);
    mensSeg_->setText(v.mensSeg);
    lumiro::ui::mostraMascara(diaEmissao_, v.diaEmissao);
    lumiro::ui::mostraMascara(diasVenc_, v.diasVenc);
    agrupar_->setChecked(v.agruparAviso);
    nomeDocDeb_->setText(v.nomeDocDeb);
    nomeReceitas_->setText(v.descricaoReceitas);
    recibosNegativos_->setChecked(v.permiteRecibosNegativos);
    // Set explicitly, since the toggled link to setEnabled fires only when the check state
    // changes.
    nomeRecNeg_->setEnabled(v.permiteRecibosNegativos);
    nomeRecNeg_->setText(v.descricaoRecibos);
    (v.imprimeValorDebito ? valoresDebito_ : valorTotal_)->setChecked(true);
    impressora_->setText(v.impressora);
    // Must follow impressora_ so the stored drawer flag overrides the value the printer's
    // textChanged reaction just set.
    gaveta_->setChecked(v.abrirGaveta);
    logs_->setChecked(v.writeLogs);

    (v.contabilisticoBancario ? docContDocBanc_ : docBancDocCont_)->setChecked(true);
    // Assumes both lists already hold at least six items; item(i) would be null otherwise.
    for (int i = 0; i < 6; ++i) {
        lancaRecebimentos_->item(i)->setSelected(v.lancaRecebimentos[std::size_t(i)]);
        lancaPagamentos_->item(i)->setSelected(v.lancaPagamentos[std::size_t(i)]);
    }
    actDespMovConf_->setChecked(v.actDespMovConf);
    entidadeUnicre_->setText(v.entidadeUnicre);

    jurosMora_->setChecked(v.jurosMora);
    // Set directly for the same reason as nomeRecNeg_: toggled fires only on a change.
    txJurosMora_->setVisible(v.jurosMora);
    lumiro::ui::mostraMascara(txJurosMora_, v.txJurosMora);
    jurosComp_->setChecked(v.jurosComp);
    txJurosComp_->setVisible(v.jurosComp);
    lumiro::ui::mostraMascara(txJurosComp_, v.txJurosComp);
    choose(tipoPenaliz_, v.tipoPenaliz == QLatin1Char('F')   ? valorFixo_
                         : v.tipoPenaliz == QLatin1Char('A') ? taxaAnual_
                         : v.tipoPenaliz == QLatin1Char('M') ? taxaMensal_
                                                             : nullptr);
    penasPec_->setChecked(v.penasPec);
    pecValorFixo_->setText(v.pecValorFixo);
    lumiro::ui::mostraMascara(pecTaxaAnual_, v.pecTaxaAnual);
    for (int m = 0; m < 12; ++m)
        lumiro::ui::mostraMascara(pecTaxaMes_[std::size_t(m)], v.pecTaxaMes[std::size_t(m)]);
    // Called once after both penasPec_ and tipoPenaliz_ are set. The signals that fired in between
    // may have seen only half of the new state.
    penaltiesChanged();
    lumiro::ui::mostraMascara(nDiasAtraso_, v.nDiasAtraso);
    diaPenalizacao_->setCurrentIndex(v.penalizaVencimento ? 1 : 0);
    penAutom_->setCurrentIndex(v.penAutom ? 1 : 0);

    (v.imprimeLocal ? imprimeLocal_ : naoImprimeLocal_)->setChecked(true);
    localLabel_->setEnabled(v.imprimeLocal);
    local_->setEnabled(v.imprimeLocal);
    local_->setText(v.local);
    choose(cabCorresp_, v.cabCorresp == QLatin1Char('L')   ? optEmpresa_
                        : v.cabCorresp == QLatin1Char('C') ? optCondominio_
                        : v.cabCorresp == QLatin1Char('N') ? optNenhum_
                                                           : nullptr);
}

// Unchecked groups give a null QChar code. Masked fields are read with displayText, the text as
// shown in the box, rather than text().
SettingsValues SettingsWindow::values() const
{
    SettingsValues v;
    v.avisoAgenda = naoAvisa_->isChecked()      ? QLatin1Char('N')
                    : avisa_->isChecked()       ? QLatin1Char('A')
                    : avisaGestor_->isChecked() ? QLatin1Char('G')
                                                : QChar();
    v.gestor = gestor_->currentIndex() >= 0 ? gestor_->currentText() : QString();
    v.confIns = confIns_->isChecked();
    v.confAlt = confAlt_->isChecked();
    v.confElim = confElim_->isChecked();
    v.confImp = confImp_->isChecked();
    v.confCanc = confCanc_->isChecked();
    v.confExec = confExec_->isChecked();
    v.seqDtAviso = seqDtAviso_->isChecked();
    v.seqDtRecibo = seqDtRecibo_->isChecked();
    // Reads the choice from the combo's text in the session's language, so text the user typed
    // counts too. Text that matches no entry becomes None.
    v.fundoReserva = SettingsForm::reserveFundOfText(fr_->currentText(), session_.languageOffset).value_or(ReserveFund::None);
    v.frPerc = frPerc_->displayText();
    v.mudaSinal = mudaSinal_->isChecked();
    v.cabecalhoDireita = cabecalhoDireita_->isChecked();
    v.rodape = rodape_->text();
    v.alertaContencioso = alertaContencioso_->isChecked();
    v.alertaActas = alertaActas_->isChecked();
    v.alertaSeguro = alertaSeguro_->isChecked();

    v.viasAvisos = viasAvisos_->currentIndex();
    v.viasRecibos = viasRecibos_->currentIndex();
    v.viasCreditos = viasCreditos_->currentIndex();
    v.mensOrc = mensOrc_->text();
    v.mensFR = mensFR_->text();
    v.mensSeg = mensSeg_->text();
    v.diaEmissao = diaEmissao_->displayText();
    v.diasVenc = diasVenc_->displayText();
    v.agruparAviso = agrupar_->isChecked();
    v.nomeDocDeb = nomeDocDeb_->text();
    v.descricaoReceitas = nomeReceitas_->text();
    v.permiteRecibosNegativos = recibosNegativos_->isChecked();
    v.descricaoRecibos = nomeRecNeg_->text();
    v.imprimeValorDebito = valoresDebito_->isChecked();
    v.impressora = impressora_->text();
    v.abrirGaveta = gaveta_->isChecked();
    v.writeLogs = logs_->isChecked();

    v.contabilisticoBancario = docContDocBanc_->isChecked();
    for (int i = 0; i < 6; ++i) {
        v.lancaRecebimentos[std::size_t(i)] = lancaRecebimentos_->item(i)->isSelected();
        v.lancaPagamentos[std::size_t(i)] = lancaPagamentos_->item(i)->isSelected();
    }
    v.actDespMovConf = actDespMovConf_->isChecked();
    v.entidadeUnicre = entidadeUnicre_->text();

    v.jurosMora = jurosMora_->isChecked();
    v.txJurosMora = txJurosMora_->displayText();
    v.jurosComp = jurosComp_->isChecked();
    v.txJurosComp = txJurosComp_->displayText();
    v.penasPec = penasPec_->isChecked();
    v.tipoPenaliz = valorFixo_->isChecked()    ? QLatin1Char('F')
                    : taxaAnual_->isChecked()  ? QLatin1Char('A')
                    : taxaMensal_->isChecked() ? QLatin1Char('M')
                                               : QChar();
    v.pecValorFixo = pecValorFixo_->text();
    v.pecTaxaAnual = pecTaxaAnual_->displayText();
    for (int m = 0; m < 12; ++m)
        v.pecTaxaMes[std::size_t(m)] = pecTaxaMes_[std::size_t(m)]->displayText();
    v.nDiasAtraso = nDiasAtraso_->displayText();
    v.penalizaVencimento = diaPenalizacao_->currentIndex() == 1;
    v.penAutom = penAutom_->currentIndex() == 1;

    // True whenever naoImprimeLocal_ is unchecked, including when neither button is checked.
    v.imprimeLocal = !naoImprimeLocal_->isChecked();
    v.local = local_->text();
    v.cabCorresp = optEmpresa_->isChecked()      ? QLatin1Char('L')
                   : optCondominio_->isChecked() ? QLatin1Char('C')
                   : optNenhum_->isChecked()     ? QLatin1Char('N')
                                                 : QChar();
    return v;
}

void SettingsWindow::agendaChosen()
{
    const bool manager = avisaGestor_->isChecked();
    gestor_->setVisible(manager);
    gestorLabel_->setVisible(manager);
}

// Any choice other than percentage replaces frPerc_ with the mask's empty text before hiding it.
// For example, picking Manual drops a percentage of 10, so it is not saved with a hidden value.
void SettingsWindow::reserveFundChosen(int index)
{
    const bool percentage = index == 0;
    if (!percentage)
        lumiro::ui::mostraMascara(frPerc_, masked::emptyText(QString::fromLatin1(SettingsForm::kMaskPercentagem)));
    frPerc_->setVisible(percentage);
    frPercLabel_->setVisible(percentage);
}

// Checks free text typed into the fund combo. Text that matches nothing is warned about and
// cleared, focus returns to the combo, and the result is false. A recognised choice whose
// percentage field is out of step gets its visibility corrected.
bool SettingsWindow::reserveFundLeft()
{
    const auto choice = SettingsForm::reserveFundOfText(fr_->currentText(), session_.languageOffset);
    if (!choice) {
        warn(txt::FundoDeReservaErrado);
        fr_->setCurrentIndex(-1);
        fr_->setEditText(QString());
        fr_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (*choice == ReserveFund::Percentagem && frPerc_->isHidden())
        reserveFundChosen(0);
    else if (*choice == ReserveFund::Manual && !frPerc_->isHidden())
        reserveFundChosen(1);
    return true;
}

// Rebuilds every dependent visibility from the current checks. It is safe to call from any signal
// or from showValues.
void SettingsWindow::penaltiesChanged()
{
    penasFrame_->setVisible(penasPec_->isChecked());
    pecValorFixo_->setVisible(valorFixo_->isChecked());
    pecTaxaAnual_->setVisible(taxaAnual_->isChecked());
    taxaMensalFrame_->setVisible(taxaMensal_->isChecked());
}

bool SettingsWindow::fixedValueLeft()
{
    // fixedValueOnLeave gives the text to show, or nothing when the value is refused. A refused
    // value clears the field and takes focus back.
    const auto text = SettingsForm::fixedValueOnLeave(pecValorFixo_->text());
    if (!text) {
        warn(txt::ValorInvalido);
        pecValorFixo_->clear();
        pecValorFixo_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    pecValorFixo_->setText(*text);
    return true;
}

void SettingsWindow::warnDesignations()
{
    lumiro::ui::mostraMensagem(this, SettingsForm::designationsWarning(session_.languageOffset), MessageKind::Warning,
                               session_.languageOffset);
}

void SettingsWindow::warn(int textId)
{
    lumiro::ui::mostraMensagem(this, session_, textId, MessageKind::Warning);
}


bool SettingsWindow::enterMovesOn(QWidget* focus) const
{
    // The printer, footer, log, entity-reference, alert, listing-header and
    // value-printing controls and the bank options and lists leave Enter alone.
    const QWidget* kept[] = {impressora_,      rodape_,         logs_,           gaveta_,         entidadeUnicre_,
                             alertaContencioso_, alertaActas_,  alertaSeguro_,   cabecalhoEsquerda_, cabecalhoDireita_,
                             valoresDebito_,   valorTotal_,     docContDocBanc_, docBancDocCont_, actDespMovConf_,
                             lancaRecebimentos_, lancaPagamentos_};
    for (const QWidget* w : kept)
        if (focus == w)
            return false;
    return true;
}

void SettingsWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The key is accepted in all cases, so it never reaches QDialog::keyPressEvent.
        if (!lumiro::ui::enterPressesButton(focusWidget()) && enterMovesOn(focusWidget()))
            focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SettingsWindow::cancel()
{
    try {
        // Asks for confirmation only when the setup row's confCanc flag is set. Declining keeps
        // the edited values on screen.
        if (SetupRow::read(session_.db()).confCanc()
            && !lumiro::ui::pergunta(this, session_.text(txt::ConfirmaCancelar), session_.languageOffset))
            return;
    } catch (const std::exception& e) {
        // A failed setup read shows the error and leaves the controls as they are.
        lumiro::ui::trataErro(this, session_, QStringLiteral("AnularParametros"), e);
        return;
    }
    showStored();
}

void SettingsWindow::save()
{
    // Without the alter right, save does nothing and gives no message.
    if (!canAlter_)
        return;
    // A reserve-fund text typed into the combo is checked first, as when
    // leaving the combo.
    if (!reserveFundLeft())
        return;
    try {
        // The confirmation comes after the reserve-fund check, so a bad fund text is warned about
        // before anything is asked.
        if (SetupRow::read(session_.db()).confAlt()
            && !lumiro::ui::pergunta(this, session_.text(txt::ConfirmaAlterarParametros), session_.languageOffset))
            return;
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("GravarParametros"), e);
        return;
    }
    const SettingsValues v = values();
    // validate returns 0 or the text id of the first refusal. Only the issue-day refusal moves the
    // user to the failing field.
    if (const int refusal = SettingsForm::validate(v); refusal != 0) {
        warn(refusal);
        if (refusal == txt::OCampoDiaEmissaoAvisoTem) {
            pasta_->setCurrentIndex(1);
            diaEmissao_->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    try {
        // A Refusal that converts to true means the row was refused. Its textId is shown and the
        // window stays open.
        if (const records::Refusal r = SettingsForm::save(session_, v)) {
            warn(r.textId);
            return;
        }
    } catch (const std::exception& e) {
        // Nothing was written; the window keeps what the user typed.
        lumiro::ui::trataErro(this, session_, QStringLiteral("GravarParametros"), e);
        return;
    }
    lumiro::ui::mostraMensagem(this, session_, txt::DadosGravados, MessageKind::Information);
    // The dialog closes with Accepted only after the data-saved message has been shown.
    accept();
}

} // namespace lumiro::shell::ui
