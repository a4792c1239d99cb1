// The settings window's controls, tab by tab. What they show, how they react
// and the save are in SettingsWindowBinding.cpp.
#include "SettingsWindow.h"

#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/MaskedText.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/Desktop.h"
#include "core/ui/InputFilters.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::shell::ui {

namespace {

// Gives a widget its object name and returns the same pointer, so a control is created, named and
// stored in one expression. The object names also let a control be found with findChild.
template <typename T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Box for a masked number. The mask is set through configuraMascara, and a mask containing a comma
// also gets filtraValorMascara with the session's language offset. The width is capped at 70
// pixels.
QLineEdit* maskedBox(QWidget* parent, const char* mask, const char* name, int languageOffset)
{
    auto* box = named(new QLineEdit(parent), name);
    lumiro::ui::configuraMascara(box, QString::fromLatin1(mask));
    if (QByteArray(mask).contains(','))
        lumiro::ui::filtraValorMascara(box, languageOffset);
    box->setMaximumWidth(70);
    return box;
}

// Collects the buttons in a QButtonGroup owned by `parent`. A button group is exclusive by
// default, so at most one of its radio buttons is checked at a time.
QButtonGroup* group(QObject* parent, std::initializer_list<QAbstractButton*> buttons)
{
    auto* g = new QButtonGroup(parent);
    for (QAbstractButton* b : buttons)
        g->addButton(b);
    return g;
}

// Designation boxes take no apostrophe: the key is dropped.
void noApostrophe(QLineEdit* box)
{
    // The expression accepts any run of characters other than the apostrophe. The validator is a
    // child of the box and is deleted with it.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), box));
}

} // namespace

// canAlter_ is false both when no rights row is passed and when the row lacks the alter right.
SettingsWindow::SettingsWindow(Session& session, std::optional<rights::RightsRow> rights, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , canAlter_(rights && rights->alterar)
{
    setObjectName(QStringLiteral("frmParametros"));
    setWindowTitle(session.text(txt::Parametros));

    // Tab indexes follow the order of addition: 0 for buildGeral, then buildDocumentos,
    // buildContas, buildPenalizacoes and buildCorrespondencia.
    pasta_ = named(new QTabWidget(this), "Pasta");
    pasta_->addTab(buildGeral(), session.text(txt::Geral));
    pasta_->addTab(buildDocumentos(), session.text(txt::Documentos));
    pasta_->addTab(buildContas(), session.text(txt::ContasBancarias_10561));
    pasta_->addTab(buildPenalizacoes(), session.text(txt::Penalizacoes));
    pasta_->addTab(buildCorrespondencia(), session.text(txt::Correspondencia));

    // The & before the Gravar and Anular texts makes the letter that follows an Alt shortcut; Sair
    // gets none.
    gravar_ = named(new QPushButton(QLatin1Char('&') + session.text(txt::Gravar), this), "btnGravar");
    cancelar_ = named(new QPushButton(QLatin1Char('&') + session.text(txt::Anular), this), "btnCancelar");
    sair_ = named(new QPushButton(session.text(txt::Sair), this), "btnSair");
    // No button is a default one, so Enter in a box never presses Gravar, Anular or Sair.
    for (QPushButton* b : {gravar_, cancelar_, sair_})
        b->setAutoDefault(false);
    // Saving needs the alter right; the consult right only shows the row.
    gravar_->setEnabled(canAlter_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(gravar_);
    buttons->addWidget(cancelar_);
    buttons->addWidget(sair_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pasta_, 1);
    layout->addLayout(buttons);

    // Anular goes to cancel and Sair straight to reject; neither of them saves.
    connect(gravar_, &QPushButton::clicked, this, &SettingsWindow::save);
    connect(cancelar_, &QPushButton::clicked, this, &SettingsWindow::cancel);
    connect(sair_, &QPushButton::clicked, this, &SettingsWindow::reject);
    // connectReactions and showStored work on the controls made by the build functions, so they
    // must come after all five tabs are built.
    connectReactions();

    showStored();
    // The window opens on the first tab, whatever tab was current before this line.
    pasta_->setCurrentIndex(0);
}

// Builds the first tab from seven frames. Each control that holds a setting is kept in a member
// for the window's other methods.
QWidget* SettingsWindow::buildGeral()
{
    auto* page = new QWidget(this);
    // Shorthand for looking up a text id in the session's language. Each build function defines
    // its own.
    const auto t = [this](int id) { return session_.text(id); };

    auto* agendaFrame = named(new QGroupBox(t(txt::Agenda_10142), page), "FraAgenda");
    naoAvisa_ = named(new QRadioButton(t(txt::NaoAvisaTarefas), agendaFrame), "OptNaoAvisa");
    avisa_ = named(new QRadioButton(t(txt::AvisaTarefasAQualquerGestor), agendaFrame), "OptAvisa");
    avisaGestor_ = named(new QRadioButton(t(txt::AvisaTarefasApenasAoGestorAssociado), agendaFrame), "OptAvisaGestor");
    // The button groups are owned by the window, not by the frame that shows their buttons.
    agenda_ = group(this, {naoAvisa_, avisa_, avisaGestor_});
    gestorLabel_ = named(new QLabel(t(txt::GestorAAvisarQuandoExisteUma), agendaFrame), "lblGestor");
    gestor_ = named(new QComboBox(agendaFrame), "cmbGestor");
    // The manager names are read from the session's database once, when this tab is built.
    gestor_->addItems(SettingsForm::managerNames(session_.db()));
    lumiro::ui::clearsChoiceOnKeys(gestor_, {Qt::Key_Backspace});
    auto* agendaLayout = new QVBoxLayout(agendaFrame);
    for (QWidget* w : std::initializer_list<QWidget*>{naoAvisa_, avisa_, avisaGestor_, gestorLabel_, gestor_})
        agendaLayout->addWidget(w);

    auto* confFrame = named(new QGroupBox(t(txt::Confirmacoes), page), "FraConfirmacoes");
    confIns_ = named(new QCheckBox(t(txt::Inserir), confFrame), "chkInserir");
    confAlt_ = named(new QCheckBox(t(txt::Alterar), confFrame), "chkAlterar");
    confElim_ = named(new QCheckBox(t(txt::Eliminar), confFrame), "chkEliminar");
    confImp_ = named(new QCheckBox(t(txt::Imprimir), confFrame), "chkImprimir");
    confCanc_ = named(new QCheckBox(t(txt::Cancelar), confFrame), "chkCancelar");
    confExec_ = named(new QCheckBox(t(txt::Executar), confFrame), "chkExecutar");
    auto* confLayout = new QGridLayout(confFrame);
    // Six boxes in a three-row grid, with i % 3 as the row and i / 3 as the column. Inserir,
    // Alterar and Eliminar fill column 0, and Imprimir, Cancelar and Executar fill column 1. For
    // example, i = 4 (Cancelar) lands at row 1, column 1. The array holds const pointers, hence
    // the const_cast for addWidget.
    const QCheckBox* conf[] = {confIns_, confAlt_, confElim_, confImp_, confCanc_, confExec_};
    for (int i = 0; i < 6; ++i)
        confLayout->addWidget(const_cast<QCheckBox*>(conf[i]), i % 3, i / 3);

    auto* datasFrame = named(new QGroupBox(t(txt::SequenciaDeDatas), page), "FraDatas");
    seqDtAviso_ = named(new QCheckBox(t(txt::UtilizarNosAvisos), datasFrame), "chkDtAviso");
    seqDtRecibo_ = named(new QCheckBox(t(txt::UtilizarNosRecibosCreditos), datasFrame), "chkDtRecibo");
    auto* datasLayout = new QVBoxLayout(datasFrame);
    datasLayout->addWidget(seqDtAviso_);
    datasLayout->addWidget(seqDtRecibo_);

    auto* valoresFrame = named(new QGroupBox(t(txt::Valores_12187), page), "FraValores");
    fr_ = named(new QComboBox(valoresFrame), "cmbFR");
    // The combo is editable so that it has a line edit for the leave check below. NoInsert keeps
    // typed text from being added as a new item.
    fr_->setEditable(true);
    fr_->setInsertPolicy(QComboBox::NoInsert);
    fr_->addItems({t(txt::Percentagem), t(txt::Manual)});
    // Checks on leaving a box run once the focus has moved on.
    lumiro::ui::onLeave(fr_->lineEdit(), [this] {
        // The handler returns true at once. reserveFundLeft runs later from the event loop through
        // this queued call.
        QMetaObject::invokeMethod(this, [this] { reserveFundLeft(); }, Qt::QueuedConnection);
        return true;
    });
    // The reserve fund percentage box uses kMaskPercentagem and, like every masked box here, the
    // session's language offset.
    frPerc_ = maskedBox(valoresFrame, SettingsForm::kMaskPercentagem, "mkbFrPerc", session_.languageOffset);
    lumiro::ui::onLeave(frPerc_, [this] {
        // On leaving, the displayed text goes through masked::blanksAsZeros and is put back in the
        // box with mostraMascara.
        lumiro::ui::mostraMascara(frPerc_, masked::blanksAsZeros(frPerc_->displayText()));
        return true;
    });
    frPercLabel_ = named(new QLabel(t(txt::Percentagem), valoresFrame), "lblFRPerc");
    mudaSinal_ = named(new QCheckBox(t(txt::InverterSinalDosSaldosNasContas), valoresFrame), "ChkSinal");
    auto* valoresLayout = new QGridLayout(valoresFrame);
    valoresLayout->addWidget(named(new QLabel(t(txt::FundoDeReserva), valoresFrame), "lblFR"), 0, 0);
    valoresLayout->addWidget(fr_, 0, 1);
    valoresLayout->addWidget(frPercLabel_, 0, 2);
    valoresLayout->addWidget(frPerc_, 0, 3);
    valoresLayout->addWidget(mudaSinal_, 1, 0, 1, 4);

    auto* cabecalhoFrame = named(new QGroupBox(t(txt::ImpressaoDoCabecalhoNasListagens), page), "Frame6");
    cabecalhoEsquerda_ = named(new QRadioButton(t(txt::ImprimirAEsquerda), cabecalhoFrame), "Option5");
    cabecalhoDireita_ = named(new QRadioButton(t(txt::ImprimirADireita), cabecalhoFrame), "Option6");
    cabecalho_ = group(this, {cabecalhoEsquerda_, cabecalhoDireita_});
    auto* cabecalhoLayout = new QHBoxLayout(cabecalhoFrame);
    cabecalhoLayout->addWidget(cabecalhoEsquerda_);
    cabecalhoLayout->addWidget(cabecalhoDireita_);

    auto* rodapeFrame = named(new QGroupBox(t(txt::RodapeDosDocumentos), page), "Frame8");
    // The footer box starts out holding the text for txt::AdministracaoAoCuidadoDe in the
    // session's language.
    rodape_ = named(new QLineEdit(t(txt::AdministracaoAoCuidadoDe), rodapeFrame), "txtRodape");
    (new QVBoxLayout(rodapeFrame))->addWidget(rodape_);

    auto* alertasFrame = named(new QGroupBox(t(txt::AlertasNosRecebimentos), page), "Frame10");
    alertaContencioso_ = named(new QCheckBox(t(txt::Contencioso), alertasFrame), "ChkContencioso");
    alertaActas_ = named(new QCheckBox(t(txt::Actas), alertasFrame), "ChkActas");
    alertaSeguro_ = named(new QCheckBox(t(txt::IrregularidadesNosSegurosIndividuais), alertasFrame), "ChkSeguros");
    auto* alertasLayout = new QVBoxLayout(alertasFrame);
    alertasLayout->addWidget(alertaContencioso_);
    alertasLayout->addWidget(alertaActas_);
    alertasLayout->addWidget(alertaSeguro_);

    // Frames sit in two columns over four rows. The stretch on row 4 keeps them packed at the top
    // when the window is taller.
    auto* layout = new QGridLayout(page);
    layout->addWidget(agendaFrame, 0, 0);
    layout->addWidget(confFrame, 0, 1);
    layout->addWidget(datasFrame, 1, 0);
    layout->addWidget(valoresFrame, 1, 1);
    layout->addWidget(cabecalhoFrame, 2, 0);
    layout->addWidget(rodapeFrame, 2, 1);
    layout->addWidget(alertasFrame, 3, 0);
    layout->setRowStretch(4, 1);
    return page;
}

// Builds the documents tab. Each of its boxes and combos is kept in a member, and the designation
// boxes share the same limits and focus reaction.
QWidget* SettingsWindow::buildDocumentos()
{
    auto* page = new QWidget(this);
    const auto t = [this](int id) { return session_.text(id); };
    // Copy counts offered in each of the three copy combos, as the strings 1 to 4.
    const QStringList copies{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};

    auto* viasFrame = named(new QGroupBox(t(txt::NumeroDeVias), page), "FraVias");
    viasAvisos_ = named(new QComboBox(viasFrame), "cmbNViasAvisos");
    viasRecibos_ = named(new QComboBox(viasFrame), "cmbNViasRecibos");
    viasCreditos_ = named(new QComboBox(viasFrame), "cmbNViasCreditos");
    auto* viasLayout = new QGridLayout(viasFrame);
    // Parallel arrays: entry i gives the label text and the combo for grid row i.
    const int viasTexts[] = {txt::AvisosDebitos, txt::Recibos, txt::Creditos_11497};
    QComboBox* vias[] = {viasAvisos_, viasRecibos_, viasCreditos_};
    for (int i = 0; i < 3; ++i) {
        vias[i]->addItems(copies);
        viasLayout->addWidget(new QLabel(t(viasTexts[i]), viasFrame), i, 0);
        viasLayout->addWidget(vias[i], i, 1);
    }

    auto* mensFrame = named(new QGroupBox(t(txt::DescricaoDosProcessamentos), page), "Frame4");
    mensOrc_ = named(new QLineEdit(mensFrame), "txtMensOrc");
    mensFR_ = named(new QLineEdit(mensFrame), "txtMensFR");
    mensSeg_ = named(new QLineEdit(mensFrame), "txtMensSeg");
    auto* mensLayout = new QGridLayout(mensFrame);
    const int mensTexts[] = {txt::Orcamento, txt::FundoReserva, txt::Seguro};
    QLineEdit* mens[] = {mensOrc_, mensFR_, mensSeg_};
    for (int i = 0; i < 3; ++i) {
        // Each processing description is limited to 100 characters.
        mens[i]->setMaxLength(100);
        mensLayout->addWidget(new QLabel(t(mensTexts[i]), mensFrame), i, 0);
        mensLayout->addWidget(mens[i], i, 1);
    }

    auto* avisosFrame = named(new QGroupBox(t(txt::Avisos), page), "FraAvisos");
    // The issue day box uses kMaskDia. The due days box uses kMaskDias, the same mask as the delay
    // limit on the penalties tab.
    diaEmissao_ = maskedBox(avisosFrame, SettingsForm::kMaskDia, "mkbDiaEmissao", session_.languageOffset);
    diasVenc_ = maskedBox(avisosFrame, SettingsForm::kMaskDias, "mkbDiasVenc", session_.languageOffset);
    agrupar_ = named(new QCheckBox(t(txt::AgruparCondominos), avisosFrame), "chkAgrupar");
    auto* avisosLayout = new QGridLayout(avisosFrame);
    avisosLayout->addWidget(new QLabel(t(txt::DiaDeEmissao), avisosFrame), 0, 0);
    avisosLayout->addWidget(diaEmissao_, 0, 1);
    avisosLayout->addWidget(new QLabel(t(txt::DiasDeVencimento), avisosFrame), 1, 0);
    avisosLayout->addWidget(diasVenc_, 1, 1);
    avisosLayout->addWidget(agrupar_, 2, 0, 1, 2);

    auto* designFrame = named(new QGroupBox(t(txt::DesignacaoDeDocumentos), page), "FraDesignacoes");
    nomeDocDeb_ = named(new QLineEdit(designFrame), "txtNomeDocDeb");
    nomeReceitas_ = named(new QLineEdit(designFrame), "TxNomeReceitas");
    recibosNegativos_ = named(new QCheckBox(t(txt::PermitirRecibosNegativos), designFrame), "Check1");
    nomeRecNeg_ = named(new QLineEdit(designFrame), "TxNomeRecNeg");
    // The text is HTML-escaped before it goes inside the link, so characters such as & or < in the
    // translation show as typed. LinksAccessibleByMouse lets the link be clicked.
    labelAviso_ = named(
        new QLabel(
            QStringLiteral("<a href=\"#\">%1</a>").arg(t(txt::CliqueAquiParaSaberQueDesignacoes).toHtmlEscaped()),
            designFrame),
        "LabelAviso");
    labelAviso_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // All three designation boxes get the same limits: 50 characters and no apostrophe. Each time
    // one of them takes the focus, warnDesignations is queued, so it runs only after the focus
    // change has finished.
    for (QLineEdit* box : {nomeDocDeb_, nomeReceitas_, nomeRecNeg_}) {
        box->setMaxLength(50);
        noApostrophe(box);
        lumiro::ui::onFocusIn(box, [this] {
            QMetaObject::invokeMethod(this, &SettingsWindow::warnDesignations, Qt::QueuedConnection);
        });
    }
    auto* designLayout = new QGridLayout(designFrame);
    designLayout->addWidget(new QLabel(t(txt::Debito), designFrame), 0, 0);
    designLayout->addWidget(nomeDocDeb_, 0, 1);
    designLayout->addWidget(new QLabel(t(txt::ReceitaExtraord), designFrame), 1, 0);
    designLayout->addWidget(nomeReceitas_, 1, 1);
    designLayout->addWidget(recibosNegativos_, 2, 0, 1, 2);
    designLayout->addWidget(new QLabel(t(txt::ReciboNegativo), designFrame), 3, 0);
    designLayout->addWidget(nomeRecNeg_, 3, 1);
    designLayout->addWidget(labelAviso_, 4, 0, 1, 2);

    auto* valoresFrame = named(new QGroupBox(t(txt::ImpressaoDosValoresNosAvisosE), page), "Frame5");
    valoresDebito_ = named(new QRadioButton(t(txt::ImprimirApenasValoresEmDebitoCredito), valoresFrame), "Option3");
    valorTotal_ = named(new QRadioButton(t(txt::ImprimirValorTotal), valoresFrame), "Option4");
    valores_ = group(this, {valoresDebito_, valorTotal_});
    auto* valoresLayout = new QVBoxLayout(valoresFrame);
    valoresLayout->addWidget(valoresDebito_);
    valoresLayout->addWidget(valorTotal_);

    auto* impressoraFrame = named(new QGroupBox(t(txt::ImpressaoDosRecibos), page), "FrImpressora");
    impressora_ = named(new QLineEdit(impressoraFrame), "txtImpressora");
    // The receipt printer name is limited to 50 characters.
    impressora_->setMaxLength(50);
    gaveta_ = named(new QCheckBox(t(txt::AbrirGaveta), impressoraFrame), "CkGaveta");
    auto* impressoraLayout = new QGridLayout(impressoraFrame);
    impressoraLayout->addWidget(named(new QLabel(t(txt::Gaveta), impressoraFrame), "lbimpressora"), 0, 0);
    impressoraLayout->addWidget(impressora_, 0, 1);
    impressoraLayout->addWidget(gaveta_, 1, 0, 1, 2);

    auto* logsFrame = named(new QGroupBox(t(txt::Logs), page), "frmLogs");
    logs_ = named(new QCheckBox(t(txt::GravacaoDeLogs), logsFrame), "chkLogs");
    auto* logBar = named(new QToolBar(logsFrame), "tlbLog");
    QAction* openLog = logBar->addAction(t(txt::Abrir));
    openLog->setObjectName(QStringLiteral("AbrirLog"));
    openLog->setToolTip(t(txt::AbrirFicheiroDeLog));
    // The toolbar action opens the log through mostraLog, with this window as parent.
    connect(openLog, &QAction::triggered, this, [this] { lumiro::ui::mostraLog(this, session_); });
    auto* logsLayout = new QHBoxLayout(logsFrame);
    logsLayout->addWidget(logs_);
    logsLayout->addWidget(logBar);

    auto* layout = new QGridLayout(page);
    layout->addWidget(viasFrame, 0, 0);
    layout->addWidget(mensFrame, 0, 1);
    layout->addWidget(avisosFrame, 1, 0);
    layout->addWidget(designFrame, 1, 1);
    layout->addWidget(valoresFrame, 2, 0);
    layout->addWidget(impressoraFrame, 2, 1);
    layout->addWidget(logsFrame, 3, 0);
    layout->setRowStretch(4, 1);
    return page;
}

// Builds the bank accounts tab as a single column of frames, with the Unicre reference row at the
// bottom.
QWidget* SettingsWindow::buildContas()
{
    auto* page = new QWidget(this);
    const auto t = [this](int id) { return session_.text(id); };

    auto* ordemFrame = named(new QGroupBox(t(txt::GeracaoAutomaticaDeDocumentosBancarios), page), "Frame11");
    docContDocBanc_ = named(new QRadioButton(t(txt::DocContabilisticoDocBancario), ordemFrame), "OptDocContDocBanc");
    docBancDocCont_ = named(new QRadioButton(t(txt::DocBancarioDocContabilistico), ordemFrame), "OptDocBancDocCont");
    ordemDocumentos_ = group(this, {docContDocBanc_, docBancDocCont_});
    auto* ordemLayout = new QVBoxLayout(ordemFrame);
    ordemLayout->addWidget(docContDocBanc_);
    ordemLayout->addWidget(docBancDocCont_);

    auto* lancaFrame = named(new QGroupBox(t(txt::LancamentosAutomaticosNasContasBancarias), page), "Frame7");
    lancaRecebimentos_ = named(new QListWidget(lancaFrame), "LstFormaPagamentosRecebimentos");
    lancaPagamentos_ = named(new QListWidget(lancaFrame), "LstFormaPagamentosPagamentos");
    auto* lancaLayout = new QGridLayout(lancaFrame);
    lancaLayout->addWidget(new QLabel(t(txt::Recebimentos), lancaFrame), 0, 0);
    lancaLayout->addWidget(new QLabel(t(txt::Pagamentos), lancaFrame), 0, 1);
    lancaLayout->addWidget(lancaRecebimentos_, 1, 0);
    lancaLayout->addWidget(lancaPagamentos_, 1, 1);
    // Both lists offer the same payment forms in the session's language and allow several to be
    // selected. Each list keeps its own selection.
    for (QListWidget* list : {lancaRecebimentos_, lancaPagamentos_}) {
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->addItems(SettingsForm::paymentForms(session_.languageOffset));
    }

    auto* movFrame = named(new QGroupBox(t(txt::RelacaoComMovimentosDaContaCorrente), page), "Frame1");
    actDespMovConf_
        = named(new QCheckBox(t(txt::PermitirAlterarEEliminarDocumentosQuando), movFrame), "chkActDespMovConf");
    (new QVBoxLayout(movFrame))->addWidget(actDespMovConf_);

    entidadeUnicre_ = named(new QLineEdit(page), "txtEntidadeUnicre");
    // The entity reference takes at most 10 characters.
    entidadeUnicre_->setMaxLength(10);
    auto* unicre = new QHBoxLayout;
    unicre->addWidget(named(new QLabel(t(txt::ReferenciaDaEntidadeUnicre), page), "LabelUnicre"));
    unicre->addWidget(entidadeUnicre_);
    unicre->addStretch(1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(ordemFrame);
    layout->addWidget(lancaFrame);
    layout->addWidget(movFrame);
    layout->addLayout(unicre);
    layout->addStretch(1);
    return page;
}

// Builds the penalties tab inside one frame. Its grid holds the three rule check boxes with their
// rate boxes and the penalty type frame. Three more rows hold the delay limit, the penalty day and
// automatic penalization.
QWidget* SettingsWindow::buildPenalizacoes()
{
    auto* page = new QWidget(this);
    const auto t = [this](int id) { return session_.text(id); };

    auto* frame = named(new QGroupBox(t(txt::RegrasDeCalculoDePenalizacoes), page), "Frame9");
    jurosMora_ = named(new QCheckBox(t(txt::TaxaAnualJurosDeMora), frame), "optJurosMora");
    // The annual interest rates and the annual and monthly penalty rates all use the kMaskTaxa
    // mask.
    txJurosMora_ = maskedBox(frame, SettingsForm::kMaskTaxa, "mkbtxJurosMora", session_.languageOffset);
    jurosComp_ = named(new QCheckBox(t(txt::TaxaAnualJurosCompensatorios), frame), "optJurosComp");
    txJurosComp_ = maskedBox(frame, SettingsForm::kMaskTaxa, "mkbtxJurosComp", session_.languageOffset);
    penasPec_ = named(new QCheckBox(t(txt::PenasPecuniarias), frame), "optPenasPec");

    // An untitled frame inside the rules frame holds the three penalty types and their boxes.
    penasFrame_ = named(new QGroupBox(frame), "PenasPecuarias");
    valorFixo_ = named(new QRadioButton(t(txt::ValorFixo), penasFrame_), "optPenasPecVF");
    taxaAnual_ = named(new QRadioButton(t(txt::TaxaAnual), penasFrame_), "optPenasPectxA");
    taxaMensal_ = named(new QRadioButton(t(txt::TaxaMensal), penasFrame_), "optPenasPectxM");
    tipoPenaliz_ = group(this, {valorFixo_, taxaAnual_, taxaMensal_});
    // The fixed value is a plain box filtered by filtraValor with SettingsForm::kFixedValue, not a
    // masked box, so its width is set here.
    pecValorFixo_ = named(new QLineEdit(penasFrame_), "mkbPecValorFixo");
    pecValorFixo_->setMaximumWidth(100);
    lumiro::ui::filtraValor(pecValorFixo_, SettingsForm::kFixedValue, session_.languageOffset);
    // As with the reserve fund, fixedValueLeft runs from the event loop after the box has been
    // left.
    lumiro::ui::onLeave(pecValorFixo_, [this] {
        QMetaObject::invokeMethod(this, [this] { fixedValueLeft(); }, Qt::QueuedConnection);
        return true;
    });
    pecTaxaAnual_ = maskedBox(penasFrame_, SettingsForm::kMaskTaxa, "mkbPectxA", session_.languageOffset);
    taxaMensalFrame_ = named(new QGroupBox(penasFrame_), "TaxaMensal");
    auto* monthly = new QGridLayout(taxaMensalFrame_);
    // Twelve monthly boxes, named mkbPectxM1 to mkbPectxM12, are stored at index month minus one.
    // The grid has six rows and two pairs of label and box columns. Month m+1 goes to row m % 6,
    // in column (m / 6) * 2 and the column after it. So months 1 to 6 fill columns 0 and 1, and
    // months 7 to 12 fill columns 2 and 3. For example, m = 7 (month 8) lands at row 1, with its
    // label in column 2 and its box in column 3.
    for (int m = 0; m < 12; ++m) {
        const QByteArray name = "mkbPectxM" + QByteArray::number(m + 1);
        QLineEdit* box = maskedBox(taxaMensalFrame_, SettingsForm::kMaskTaxa, name.constData(), session_.languageOffset);
        pecTaxaMes_[std::size_t(m)] = box;
        monthly->addWidget(new QLabel(t(txt::Mes) + QStringLiteral(" %1").arg(m + 1), taxaMensalFrame_), m % 6,
                           (m / 6) * 2);
        monthly->addWidget(box, m % 6, (m / 6) * 2 + 1);
    }
    auto* penas = new QGridLayout(penasFrame_);
    penas->addWidget(valorFixo_, 0, 0);
    penas->addWidget(pecValorFixo_, 0, 1);
    penas->addWidget(taxaAnual_, 1, 0);
    penas->addWidget(pecTaxaAnual_, 1, 1);
    penas->addWidget(taxaMensal_, 2, 0);
    penas->addWidget(taxaMensalFrame_, 3, 0, 1, 2);

    nDiasAtraso_ = maskedBox(frame, SettingsForm::kMaskDias, "mkbNDiasAtraso", session_.languageOffset);
    diaPenalizacao_ = named(new QComboBox(frame), "cmbDiaPenalizacao");
    // Items are translated texts in a fixed order, so index 0 is Emissao here and Nao in the next
    // combo.
    diaPenalizacao_->addItems({t(txt::Emissao), t(txt::Vencimento)});
    penAutom_ = named(new QComboBox(frame), "cmbPenAutom");
    penAutom_->addItems({t(txt::Nao), t(txt::Sim)});

    auto* layout = new QGridLayout(frame);
    layout->addWidget(jurosMora_, 0, 0);
    layout->addWidget(txJurosMora_, 0, 1);
    layout->addWidget(jurosComp_, 1, 0);
    layout->addWidget(txJurosComp_, 1, 1);
    layout->addWidget(penasPec_, 2, 0);
    // The penalty type frame spans three columns. The stretch on column 2 keeps the labels and
    // boxes of columns 0 and 1 at their natural width.
    layout->addWidget(penasFrame_, 3, 0, 1, 3);
    layout->addWidget(new QLabel(t(txt::LimiteNDiasAtraso), frame), 4, 0);
    layout->addWidget(nDiasAtraso_, 4, 1);
    layout->addWidget(new QLabel(t(txt::DiaDePenalizacao), frame), 5, 0);
    layout->addWidget(diaPenalizacao_, 5, 1);
    layout->addWidget(new QLabel(t(txt::PenalizacaoAutomatica), frame), 6, 0);
    layout->addWidget(penAutom_, 6, 1);
    layout->setColumnStretch(2, 1);

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(frame);
    pageLayout->addStretch(1);
    return page;
}

// Builds the correspondence tab: whether place and date are printed, with the place box, and which
// header the documents carry.
QWidget* SettingsWindow::buildCorrespondencia()
{
    auto* page = new QWidget(this);
    const auto t = [this](int id) { return session_.text(id); };

    auto* localFrame = named(new QGroupBox(t(txt::LocalEData), page), "Frame3");
    naoImprimeLocal_ = named(new QRadioButton(t(txt::NaoImprimir), localFrame), "Option1");
    imprimeLocal_ = named(new QRadioButton(t(txt::Imprimir), localFrame), "Option2");
    localData_ = group(this, {naoImprimeLocal_, imprimeLocal_});
    localLabel_ = new QLabel(t(txt::Local), localFrame);
    local_ = named(new QLineEdit(localFrame), "TxLocal");
    // The place box is limited to 50 characters and filtered by filtraTexto.
    local_->setMaxLength(50);
    lumiro::ui::filtraTexto(local_);
    // Selecting all is queued so it runs after the focus change, and after the mouse press that
    // may have caused it, has been handled. Without the queue, that press could replace the
    // selection with a plain cursor.
    lumiro::ui::onFocusIn(local_, [this] { QMetaObject::invokeMethod(local_, &QLineEdit::selectAll, Qt::QueuedConnection); });
    auto* localLayout = new QGridLayout(localFrame);
    localLayout->addWidget(naoImprimeLocal_, 0, 0);
    localLayout->addWidget(imprimeLocal_, 1, 0);
    localLayout->addWidget(localLabel_, 2, 0);
    localLayout->addWidget(local_, 2, 1);

    auto* cabFrame = named(new QGroupBox(t(txt::CabecalhoDosDocumentos), page), "Frame2");
    optEmpresa_ = named(new QRadioButton(t(txt::EmpresaAdministradora), cabFrame), "OptEmpresa");
    optCondominio_ = named(new QRadioButton(t(txt::Condominio), cabFrame), "OptCondominio");
    optNenhum_ = named(new QRadioButton(t(txt::Nenhum), cabFrame), "OptNenhum");
    cabCorresp_ = group(this, {optEmpresa_, optCondominio_, optNenhum_});
    auto* cabLayout = new QVBoxLayout(cabFrame);
    cabLayout->addWidget(optEmpresa_);
    cabLayout->addWidget(optCondominio_);
    cabLayout->addWidget(optNenhum_);

    // The two frames stack at the top of the tab, and the stretch takes the remaining height.
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(localFrame);
    layout->addWidget(cabFrame);
    layout->addStretch(1);
    return page;
}

} // namespace lumiro::shell::ui
