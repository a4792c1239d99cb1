#include "DocumentRegisterWindow.h"

#include "receivables/DocumentPrinting.h"
#include "receivables/ReceivingSelection.h"

#include "core/ComboValidators.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/DataGrid.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Leaving.h"
#include "core/ui/ListGrid.h"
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
} // namespace FILE_LOCAL
} // namespace

using lumiro::ui::named;

DocumentRegisterWindow::DocumentRegisterWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                                               std::optional<rights::RightsRow> rights, Setup setup, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , registry_(registry)
    , setup_(std::move(setup))
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    setObjectName(setup_.objectName);
    setWindowTitle(t(setup_.caption));

    auto* tarefas = named(new QToolBar(this), QStringLiteral("Tarefas"));
    ver_ = addCommands(tarefas, {t(setup_.verCaption)}, {QStringLiteral("Ver")}).front();
    ver_->setToolTip(t(setup_.verCaption));
    auto* manutencao = named(new QToolBar(this), QStringLiteral("Manutencao"));
    QStringList captions{t(txt::Alterar), t(txt::Eliminar)};
    QStringList names{QStringLiteral("Alterar"), QStringLiteral("Eliminar")};
    if (setup_.inserir) {
        captions.prepend(t(txt::Inserir));
        names.prepend(QStringLiteral("Inserir"));
    }
    std::vector<QAction*> record = addCommands(manutencao, captions, names);
    auto* impressao = named(new QToolBar(this), QStringLiteral("Imprimir"));
    const std::vector<QAction*> prints =
        addCommands(impressao, {t(txt::Imprimir), t(txt::Listar)}, {QStringLiteral("Imprimir"), QStringLiteral("Listar")});
    commands_ = {setup_.inserir ? record[0] : nullptr, record[record.size() - 2], record.back(), prints[0], prints[1]};
    // The record and the print dialog are other windows, which may not be there.
    const bool has = registry_ && registry_->has(setup_.record);
    if (command(Inserir))
        command(Inserir)->setEnabled(has && rights && rights->inserir);
    command(Alterar)->setEnabled(has && rights && rights->alterar);
    command(Eliminar)->setEnabled(has && rights && rights->eliminar);
    command(Imprimir)->setEnabled(registry_ && registry_->has(windows::ImpDoc::name()));
    for (QAction* a : commands_)
        if (a && !a->isEnabled() && (a == command(Imprimir) || !has))
            a->setToolTip(WindowRegistry::unavailableText(session.languageOffset));

    auto* filtros = named(new QGroupBox(this), QStringLiteral("fraFiltros"));
    condominio_ = CondominiumBox::create(filtros, session, {}, QStringLiteral("CmbCondominio"));
    pagador_ = named(new QComboBox(filtros), QStringLiteral("cmbPagador"));
    pagador_->setEditable(true);
    pagador_->setInsertPolicy(QComboBox::NoInsert);
    pagador_->setEnabled(false);
    clearsChoiceOnKeys(pagador_, {Qt::Key_Backspace, Qt::Key_Period});
    de_ = named(new MaskedBox(FILE_LOCAL::kMaskData, filtros), QStringLiteral("mkbDtDe"));
    ate_ = named(new MaskedBox(FILE_LOCAL::kMaskData, filtros), QStringLiteral("mkbDtAte"));
    auto* fl = new QGridLayout(filtros);
    fl->addWidget(new QLabel(t(txt::Condominio), filtros), 0, 0);
    fl->addWidget(condominio_->combo(), 0, 1, 1, 3);
    fl->addWidget(new QLabel(t(setup_.payerLabel), filtros), 1, 0);
    fl->addWidget(pagador_, 1, 1, 1, 3);
    fl->addWidget(new QLabel(t(setup_.deLabel), filtros), 2, 0);
    fl->addWidget(de_, 2, 1);
    fl->addWidget(new QLabel(t(setup_.ateLabel), filtros), 2, 2);
    fl->addWidget(ate_, 2, 3);

    grid_ = named(new ListGrid(session, *setup_.columns, this), QStringLiteral("Quadro"));
    grid_->setReadLocation(FILE_LOCAL::kLocation);
    grid_->setBlockSize(100);
    headerBand(grid_);
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(new QLabel(t(txt::Total), this));
    for (std::size_t i = 0; i < setup_.columns->totalColumns().size(); ++i) {
        auto* l = named(new QLabel(QStringLiteral("0,00"), this),
                        i == 0 ? QStringLiteral("LBValor") : QStringLiteral("LBTotDebito"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totais_.push_back(l);
        totals->addWidget(l);
    }

    auto* bars = new QHBoxLayout;
    for (QToolBar* b : {tarefas, manutencao, impressao})
        bars->addWidget(b);
    bars->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bars);
    layout->addWidget(filtros);
    layout->addWidget(grid_, 1);
    layout->addLayout(totals);
    resize(900, 560);

    if (command(Inserir))
        connect(command(Inserir), &QAction::triggered, this, &DocumentRegisterWindow::inserir);
    connect(command(Alterar), &QAction::triggered, this, &DocumentRegisterWindow::alterar);
    connect(command(Eliminar), &QAction::triggered, this, &DocumentRegisterWindow::eliminar);
    connect(command(Imprimir), &QAction::triggered, this, &DocumentRegisterWindow::imprimir);
    connect(command(Listar), &QAction::triggered, this, &DocumentRegisterWindow::listar);
    connect(ver_, &QAction::triggered, this, &DocumentRegisterWindow::mostrar);
    connect(grid_, &DataGrid::sortRequested, this, [this] { mostrar(); });
    connect(grid_, &DataGrid::rowActivated, this, &DocumentRegisterWindow::consultar);
    connect(grid_, &ListGrid::totalled, this, &DocumentRegisterWindow::mostraTotais);
    condominio_->keepsFilled(pagador_, [this](const QString& code) {
        lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
            for (const banking::KeyedChoice& p : setup_.pagadores(session_.db(), code))
                pagador_->addItem(p.text, QVariant::fromValue<qlonglong>(p.key));
        });
    });
    connect(condominio_->combo(), qOverload<int>(&QComboBox::activated), this, [this] {
        grid_->clear();
        mostraTotais();
    });
    onLeave(pagador_, [this] { return pagadorLido(); });
    onLeave(de_, [this] { return dataLida(de_); });
    onLeave(ate_, [this] { return dataLida(ate_); });
    connect(ate_, &QLineEdit::returnPressed, this, [this] { mostrar(); });
}

bool DocumentRegisterWindow::pagadorLido()
{
    bool ok = true;
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        ok = lumiro::ui::validaComboNome(pagador_, session_,
                                         validators::ComboSource::named(QStringLiteral("TPagador")));
    });
    return ok;
}

std::int64_t DocumentRegisterWindow::pagadorEscolhido()
{
    const QString text = pagador_->currentText().trimmed();
    if (text.isEmpty())
        return 0;
    // The item chosen by its key; a name typed names its first payer.
    if (pagador_->currentIndex() >= 0 && pagador_->itemText(pagador_->currentIndex()).trimmed() == text)
        return pagador_->currentData().toLongLong();
    const std::vector<std::int64_t> found = ReceivingSelection::pagadoresDeNome(session_.db(), text);
    return found.empty() ? 0 : found.front();
}

bool DocumentRegisterWindow::dataLida(lumiro::ui::MaskedBox* box)
{
    const Reading<QDate> read = dates::readBox(box->maskedText());
    if (!read) {
        lumiro::ui::mostraMensagem(this, session_, txt::DataInvalida, MessageKind::Warning);
        box->setMaskedText(QString());
        box->setFocus();
        return false;
    }
    const Reading<QDate> de = dates::readBox(de_->maskedText());
    const Reading<QDate> ate = dates::readBox(ate_->maskedText());
    if (de && ate && de.value().isValid() && ate.value().isValid() && ate.value() < de.value()) {
        lumiro::ui::mostraMensagem(this, session_,
                                   box == de_ ? txt::DataInvalidaSuperiorADataDe_10659
                                              : txt::DataInvalidaInferiorADataInicial_10657,
                                   MessageKind::Warning);
        box->setMaskedText(QString());
        return false;
    }
    return true;
}

bool DocumentRegisterWindow::condominioEscolhido()
{
    return condominio_->chosen(setup_.noCondominiumText);
}

std::optional<DocumentRegisterWindow::Filtro> DocumentRegisterWindow::filtro()
{
    if (!condominioEscolhido())
        return std::nullopt;
    const Reading<QDate> de = dates::readBox(de_->maskedText());
    const Reading<QDate> ate = dates::readBox(ate_->maskedText());
    if (!de || !ate) {
        lumiro::ui::mostraMensagem(this, session_, txt::DataInvalida, MessageKind::Warning);
        (de ? ate_ : de_)->setMaskedText(QString());
        (de ? ate_ : de_)->setFocus();
        return std::nullopt;
    }
    Filtro f;
    f.condominio = condominio_->code();
    f.de = de.value();
    f.ate = ate.value();
    if (!lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] { f.codPagador = pagadorEscolhido(); }))
        return std::nullopt;
    return f;
}

bool DocumentRegisterWindow::mostrar()
{
    const std::optional<Filtro> f = filtro();
    if (!f)
        return false;
    const bool listed = lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation,
                                              [&] { grid_->relist(setup_.query(*f), grid_->currentKey()); });
    mostraTotais();
    return listed;
}

void DocumentRegisterWindow::mostraTotais()
{
    // Empty from a list's first screen until its totals are read.
    const bool toCome = grid_->listed() && !grid_->totalsRead();
    const std::vector<Money>& totals = grid_->listed() && !toCome ? grid_->totals() : std::vector<Money>{};
    for (std::size_t i = 0; i < totais_.size(); ++i)
        totais_[i]->setText(toCome ? QString()
                                   : (i < totals.size() ? totals[i] : Money()).roundHalfAway(2).format(2, false));
}

void DocumentRegisterWindow::abreRegisto(const QString& mode, const QString& key)
{
    if (!registry_ || !registry_->has(setup_.record))
        return;
    const records::Mode m = records::modeFromName(mode);
    registry_->openModal(setup_.record, {&session_, this, mode,
                                         setup_.recordArguments(condominio_->code(), key.toLongLong()), std::nullopt});
    // The record's changes show, its document current again while listed;
    // after an insertion or alteration only when the user wants it.
    const bool asks = setup_.asksRefresh && (m == records::Mode::Insert || m == records::Mode::Alter);
    const bool relist = asks ? lumiro::ui::pergunta(this, session_.text(txt::DesejaActualizarAGrelha),
                                                    session_.languageOffset)
                             : grid_->listed();
    if (relist) {
        if (const std::optional<Filtro> f = filtro())
            lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation,
                                  [&] { grid_->relist(setup_.query(*f), key); });
        mostraTotais();
    }
    raise();
    activateWindow();
}

void DocumentRegisterWindow::inserir()
{
    if (condominio_->text().trimmed().isEmpty() || condominio_->code().isEmpty()) {
        lumiro::ui::mostraMensagem(this, session_, setup_.insertWithoutCondominiumText, MessageKind::Warning);
        condominio_->combo()->setFocus();
        return;
    }
    abreRegisto(records::modeName(records::Mode::Insert), QString());
}

void DocumentRegisterWindow::alterar()
{
    const QString key = grid_->currentKey();
    if (key.isEmpty())
        return;
    if (setup_.alterRefusal) {
        int refusal = 0;
        if (!lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation,
                                   [&] { refusal = setup_.alterRefusal(session_.db(), key.toLongLong()); }))
            return;
        if (refusal != 0) {
            lumiro::ui::mostraMensagem(this, session_, refusal, MessageKind::Warning);
            return;
        }
    }
    abreRegisto(records::modeName(records::Mode::Alter), key);
}

void DocumentRegisterWindow::eliminar()
{
    const QString key = grid_->currentKey();
    if (!key.isEmpty())
        abreRegisto(records::modeName(records::Mode::Delete), key);
}

void DocumentRegisterWindow::consultar(int row)
{
    if (row < 0 || row >= grid_->rowCount() || grid_->currentKey().isEmpty())
        return;
    if (!lumiro::ui::consultAllowed(this, session_, setup_.rightsKey))
        return;
    abreRegisto(records::modeName(records::Mode::Consult), grid_->currentKey());
}

void DocumentRegisterWindow::imprimir()
{
    if (!condominio_->named(setup_.noCondominiumText, false))
        return;
    if (!registry_ || !registry_->has(windows::ImpDoc::name()))
        return;
    QStringList marked;
    if (!lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] { marked = grid_->markedKeys(); }))
        return;
    if (marked.isEmpty()) {
        lumiro::ui::mostraMensagem(this, session_, setup_.noneMarkedText, MessageKind::Warning);
        return;
    }
    windows::ImpDoc args;
    args.tipo = setup_.printKind;
    for (const QString& k : marked)
        args.chaves.push_back(k.toLongLong());
    registry_->openModal(windows::ImpDoc::name(), {&session_, this, QString(), args, std::nullopt});
}

void DocumentRegisterWindow::listar()
{
    if (!condominio_->named(txt::PorFavorSeleccioneUmCondominio))
        return;
    const std::optional<Filtro> f = filtro();
    if (!f)
        return;
    DocumentListOptions o;
    o.condominio = f->condominio;
    o.tipo = setup_.listKind;
    o.inicio = f->de;
    o.fim = f->ate;
    // Only a payer chosen from the list: a name typed lists every payer.
    const bool item = pagador_->currentIndex() >= 0
                      && pagador_->itemText(pagador_->currentIndex()).trimmed() == pagador_->currentText().trimmed();
    o.pagador = item ? pagador_->currentData().toLongLong() : 0;
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        lumiro::ui::report::showReport(this, session_, kDocumentListReport, o,
                                       lumiro::ui::report::ReportTitles::captioned(session_.text(setup_.caption)));
    });
}

} // namespace lumiro::receivables::ui
