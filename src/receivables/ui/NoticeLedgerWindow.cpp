#include "NoticeLedgerWindow.h"

#include "receivables/DocumentListReport.h"
#include "receivables/DocumentPrinting.h"
#include "receivables/ReceivingSelection.h"

#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Leaving.h"
#include "core/ui/ListGrid.h"
#include "core/ui/MarkColumn.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RecordOpener.h"
#include "core/ui/Toolbars.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::receivables::ui {

namespace {
namespace FILE_LOCAL {
const QString kMaskData = QStringLiteral("##-##-####");
const QString kLocation = QStringLiteral("ERR0910");
const QString kConsultLocation = QStringLiteral("909");
} // namespace FILE_LOCAL
} // namespace

using lumiro::ui::named;

NoticeLedgerWindow::NoticeLedgerWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                                       std::optional<rights::RightsRow> rights, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , registry_(registry)
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    setObjectName(QStringLiteral("frmAvisos"));
    setWindowTitle(t(txt::Avisos));

    auto* manutencao = named(new QToolBar(this), QStringLiteral("Manutencao"));
    commands_ = addCommands(manutencao, {t(txt::Inserir), t(txt::Alterar), t(txt::Eliminar)},
                            {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar")});
    auto* tarefas = named(new QToolBar(this), QStringLiteral("Tarefas"));
    ver_ = addCommands(tarefas, {t(txt::Ver)}, {QStringLiteral("Ver")}).front();
    ver_->setToolTip(t(txt::VerAvisos));
    auto* impressao = named(new QToolBar(this), QStringLiteral("Imprimir"));
    const std::vector<QAction*> prints =
        addCommands(impressao, {t(txt::Imprimir), t(txt::Listar)}, {QStringLiteral("Imprimir"), QStringLiteral("Listar")});
    imprimir_ = prints[0];
    imprimir_->setToolTip(t(txt::ImprimirAviso));
    listar_ = prints[1];
    // The record and the print dialog are other windows, which may not be there.
    const bool record = registry_ && registry_->has(windows::Aviso::name());
    command(Inserir)->setEnabled(record && rights && rights->inserir);
    command(Alterar)->setEnabled(record && rights && rights->alterar);
    command(Eliminar)->setEnabled(record && rights && rights->eliminar);
    imprimir_->setEnabled(registry_ && registry_->has(windows::ImpDoc::name()));
    for (QAction* a : {command(Inserir), command(Alterar), command(Eliminar), imprimir_})
        if (!a->isEnabled() && (a == imprimir_ || !record))
            a->setToolTip(WindowRegistry::unavailableText(session.languageOffset));

    auto* filtros = named(new QGroupBox(this), QStringLiteral("fraFiltros"));
    condominio_ = CondominiumBox::create(filtros, session, {}, QStringLiteral("CmbCondominio"));
    fraccao_ = named(new QComboBox(filtros), QStringLiteral("cmbFraccao"));
    fraccao_->setEditable(true);
    fraccao_->setInsertPolicy(QComboBox::NoInsert);
    fraccao_->setEnabled(false);
    clearsChoiceOnKeys(fraccao_, {Qt::Key_Backspace, Qt::Key_Period});
    de_ = named(new MaskedBox(FILE_LOCAL::kMaskData, filtros), QStringLiteral("mkbDtDe"));
    ate_ = named(new MaskedBox(FILE_LOCAL::kMaskData, filtros), QStringLiteral("mkbDtAte"));
    debito_ = named(new QComboBox(filtros), QStringLiteral("cmbdebito"));
    debito_->addItems({t(txt::SoComValoresEmDebito), t(txt::VerTodos)});
    debito_->setCurrentIndex(0);
    auto* fl = new QGridLayout(filtros);
    fl->addWidget(new QLabel(t(txt::Condominio), filtros), 0, 0);
    fl->addWidget(condominio_->combo(), 0, 1, 1, 3);
    fl->addWidget(new QLabel(t(txt::Fraccao), filtros), 1, 0);
    fl->addWidget(fraccao_, 1, 1, 1, 3);
    fl->addWidget(new QLabel(t(txt::De_10676), filtros), 2, 0);
    fl->addWidget(de_, 2, 1);
    fl->addWidget(new QLabel(t(txt::A), filtros), 2, 2);
    fl->addWidget(ate_, 2, 3);
    fl->addWidget(debito_, 3, 1);

    grid_ = named(new ListGrid(session, noticeLedger(), this), QStringLiteral("Quadro"));
    grid_->setReadLocation(FILE_LOCAL::kLocation);
    grid_->setBlockSize(100);
    headerBand(grid_);
    valor_ = named(new QLabel(QStringLiteral("0,00"), this), QStringLiteral("LBValor"));
    totDebito_ = named(new QLabel(QStringLiteral("0,00"), this), QStringLiteral("LBTotDebito"));
    for (QLabel* l : {valor_, totDebito_})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* bars = new QHBoxLayout;
    for (QToolBar* b : {manutencao, tarefas, impressao})
        bars->addWidget(b);
    bars->addStretch(1);
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(new QLabel(t(txt::Avisos), this));
    totals->addWidget(new QLabel(t(txt::Total), this));
    totals->addWidget(valor_);
    totals->addWidget(totDebito_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bars);
    layout->addWidget(filtros);
    layout->addWidget(grid_, 1);
    layout->addLayout(totals);
    resize(980, 600);

    connect(command(Inserir), &QAction::triggered, this, &NoticeLedgerWindow::inserir);
    connect(command(Alterar), &QAction::triggered, this, &NoticeLedgerWindow::alterar);
    connect(command(Eliminar), &QAction::triggered, this, &NoticeLedgerWindow::eliminar);
    connect(imprimir_, &QAction::triggered, this, &NoticeLedgerWindow::imprimir);
    connect(listar_, &QAction::triggered, this, &NoticeLedgerWindow::listar);
    connect(ver_, &QAction::triggered, this, &NoticeLedgerWindow::mostrarAvisos);
    connect(grid_, &DataGrid::sortRequested, this, [this] { mostrarAvisos(); });
    connect(grid_, &DataGrid::rowActivated, this, &NoticeLedgerWindow::consultar);
    connect(grid_, &ListGrid::totalled, this, &NoticeLedgerWindow::mostraTotais);
    condominio_->keepsFilled(fraccao_, [this](const QString& code) {
        lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
            for (const FraccaoEscolha& f : ReceivingSelection::fraccoes(session_.db(), code))
                fraccao_->addItem(f.item(), f.codigo);
        });
    });
    connect(condominio_->combo(), qOverload<int>(&QComboBox::activated), this, [this] { grid_->clear(); mostraTotais(); });
    onLeave(fraccao_, [this] { return fraccaoLida(); });
    onLeave(de_, [this] { return dataLida(de_); });
    onLeave(ate_, [this] { return dataLida(ate_); });
    for (MaskedBox* box : {de_, ate_})
        connect(box, &QLineEdit::returnPressed, this, [this] { mostrarAvisos(); });
    connect(debito_, qOverload<int>(&QComboBox::activated), this, [this] {
        if (condominio_->code().isEmpty()) {
            lumiro::ui::mostraMensagem(this, session_, txt::PorFavorSeleccioneUmCondominio, MessageKind::Warning);
            condominio_->combo()->setFocus();
            return;
        }
        mostrarAvisos();
    });
}

bool NoticeLedgerWindow::fraccaoLida()
{
    const QString text = fraccao_->currentText().trimmed();
    if (text.isEmpty())
        return true;
    std::optional<FraccaoEscolha> f;
    if (!lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation,
                               [&] { f = ReceivingSelection::fraccao(session_.db(), condominio_->code(), text); }))
        return false;
    if (f) {
        fraccao_->setCurrentIndex(fraccao_->findData(f->codigo));
        fraccao_->setEditText(f->item());
        return true;
    }
    lumiro::ui::mostraMensagem(this, session_, txt::RegistoInexistente, MessageKind::Warning);
    fraccao_->setCurrentIndex(-1);
    fraccao_->setEditText(QString());
    fraccao_->setFocus();
    return false;
}

bool NoticeLedgerWindow::dataLida(lumiro::ui::MaskedBox* box)
{
    if (dates::readBox(box->maskedText()))
        return true;
    lumiro::ui::mostraMensagem(this, session_, txt::DataInvalida, MessageKind::Warning);
    box->setFocus();
    return false;
}

bool NoticeLedgerWindow::condominioEscolhido()
{
    return condominio_->chosen(txt::PorFavorSeleccioneUmCondominio);
}

std::optional<NoticeLedgerFilter> NoticeLedgerWindow::filtro()
{
    if (!condominioEscolhido())
        return std::nullopt;
    if (!fraccaoLida())
        return std::nullopt;
    const Reading<QDate> de = dates::readBox(de_->maskedText());
    const Reading<QDate> ate = dates::readBox(ate_->maskedText());
    if (!de || !ate) {
        lumiro::ui::mostraMensagem(this, session_, txt::DataInvalida, MessageKind::Warning);
        (de ? ate_ : de_)->setFocus();
        return std::nullopt;
    }
    NoticeLedgerFilter f;
    f.condominio = condominio_->code();
    f.fraccao = fraccao_->currentText().trimmed().isEmpty() ? QString() : fraccao_->currentData().toString();
    f.de = de.value();
    f.ate = ate.value();
    f.soDebito = debito_->currentIndex() == 0;
    return f;
}

bool NoticeLedgerWindow::mostrarAvisos()
{
    const std::optional<NoticeLedgerFilter> f = filtro();
    if (!f)
        return false;
    const bool listed = lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation,
                                              [&] { grid_->relist(noticeLedgerQuery(*f), grid_->currentKey()); });
    mostraTotais();
    return listed;
}

void NoticeLedgerWindow::mostraTotais()
{
    // Empty from a list's first screen until its totals are read.
    const bool toCome = grid_->listed() && !grid_->totalsRead();
    const std::vector<Money>& totals = grid_->listed() && !toCome ? grid_->totals() : std::vector<Money>{};
    const auto text = [&](std::size_t i) {
        return toCome ? QString() : (i < totals.size() ? totals[i] : Money()).roundHalfAway(2).format(2, false);
    };
    valor_->setText(text(0));
    totDebito_->setText(text(1));
}

void NoticeLedgerWindow::abreRegisto(const QString& mode, std::int64_t codAviso)
{
    if (!registry_ || !registry_->has(windows::Aviso::name()))
        return;
    const QString key = codAviso ? QString::number(codAviso) : grid_->currentKey();
    registry_->openModal(windows::Aviso::name(),
                         {&session_, this, mode, windows::Aviso{condominio_->code(), codAviso}, std::nullopt});
    // The record's changes show, its notice current again while listed;
    // after inserting or altering only when the user wants it.
    const records::Mode m = records::modeFromName(mode);
    const bool relist = m == records::Mode::Insert || m == records::Mode::Alter
                            ? lumiro::ui::pergunta(this, session_.text(txt::DesejaActualizarAGrelha),
                                                   session_.languageOffset)
                            : grid_->listed();
    if (relist) {
        if (const std::optional<NoticeLedgerFilter> f = filtro())
            lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation,
                                  [&] { grid_->relist(noticeLedgerQuery(*f), key); });
        mostraTotais();
    }
    raise();
    activateWindow();
}

void NoticeLedgerWindow::inserir()
{
    if (!condominio_->named(txt::PorFavorSeleccioneUmCondominio))
        return;
    abreRegisto(QStringLiteral("inserir"), 0);
}

void NoticeLedgerWindow::alterar()
{
    const QString key = grid_->currentKey();
    if (!key.isEmpty())
        abreRegisto(QStringLiteral("alterar"), key.toLongLong());
}

void NoticeLedgerWindow::eliminar()
{
    const QString key = grid_->currentKey();
    if (!key.isEmpty())
        abreRegisto(QStringLiteral("eliminar"), key.toLongLong());
}

void NoticeLedgerWindow::consultar(int row)
{
    if (row < 0 || row >= grid_->rowCount() || !registry_ || !registry_->has(windows::Aviso::name()))
        return;
    const QString key = grid_->currentKey();
    if (key.isEmpty() || !lumiro::ui::consultAllowed(this, session_, QStringLiteral("Aviso")))
        return;
    abreRegisto(QString(), key.toLongLong());
}

void NoticeLedgerWindow::imprimir()
{
    if (!condominio_->named(txt::PorFavorSeleccioneUmCondominio, false))
        return;
    if (!registry_ || !registry_->has(windows::ImpDoc::name()))
        return;
    QStringList marked;
    if (!lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] { marked = grid_->markedKeys(); }))
        return;
    if (marked.isEmpty()) {
        lumiro::ui::mostraMensagem(this, session_, txt::NaoFoiSeleccionadoNenhumAvisoPara, MessageKind::Warning);
        return;
    }
    windows::ImpDoc args;
    args.tipo = 4;
    args.condominio = grid_->listed() ? condominio_->code() : QString();
    for (const QString& k : marked)
        args.chaves.push_back(k.toLongLong());
    registry_->openModal(windows::ImpDoc::name(), {&session_, this, QString(), args, std::nullopt});
}

} // namespace lumiro::receivables::ui

namespace lumiro::receivables::ui {

void NoticeLedgerWindow::listar()
{
    if (!condominio_->named(txt::PorFavorSeleccioneUmCondominio))
        return;
    const std::optional<NoticeLedgerFilter> f = filtro();
    if (!f)
        return;
    DocumentListOptions o;
    o.condominio = f->condominio;
    o.tipo = DocumentListKind::Avisos;
    o.inicio = f->de;
    o.fim = f->ate;
    o.fraccao = f->fraccao;
    o.soDebito = f->soDebito;
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        lumiro::ui::report::showReport(this, session_, kDocumentListReport, o,
                                       lumiro::ui::report::ReportTitles::captioned(session_.text(txt::Avisos)));
    });
}

} // namespace lumiro::receivables::ui
