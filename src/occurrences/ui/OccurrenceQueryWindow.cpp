#include "OccurrenceQueryWindow.h"

#include "core/CondominiumChoice.h"
#include "core/CsvFile.h"
#include "core/Formats.h"
#include "core/TextIds.h"
#include "core/ui/BlockListModel.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Leaving.h"
#include "core/Dates.h"
#include "core/ui/ListGrid.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/report/Relatorios.h"
#include "occurrences/OccurrenceRecord.h"
#include "occurrences/OccurrenceSheet.h"
#include "occurrences/ui/OccurrenceRecordWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumiro::occurrences::ui {

namespace {
namespace FILE_LOCAL {
const QString kLocation = QStringLiteral("755");

// The export's file: a data file, or a spreadsheet's name for the same
// text, replaced without asking.
QString exportTarget(QWidget* parent, int languageOffset)
{
    return QFileDialog::getSaveFileName(
        parent, texto(txt::DestinoSeleccioneOFicheiroDeDestino, languageOffset), QString(),
        QStringList{texto(txt::FicheirosDeDadosCsv, languageOffset), texto(txt::FicheirosExcelXls, languageOffset),
                    texto(txt::TodosOsFicheiros, languageOffset)}
            .join(QStringLiteral(";;")),
        nullptr, QFileDialog::DontConfirmOverwrite);
}
} // namespace FILE_LOCAL
} // namespace

using lumiro::ui::MaskedBox;
using lumiro::ui::NamedCombo;
using lumiro::ui::named;

OccurrenceQueryWindow::OccurrenceQueryWindow(Session& session, lumiro::ui::WindowRegistry* registry, QWidget* parent)
    // The export and the print follow every row the grid shows.
    : RegisterWindow(session, registry,
                     {.objectName = QStringLiteral("frmGrelhaListagem"), .caption = txt::ConsultaDeOcorrencias,
                      .table = &searchColumns(), .blockSize = lumiro::ui::BlockListModel::kWhole,
                      .location = FILE_LOCAL::kLocation, .size = {980, 620}},
                     parent)
    , choose_([language = session.languageOffset](QWidget* p) { return FILE_LOCAL::exportTarget(p, language); })
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    const std::vector<QAction*> actions =
        addToolbar(QStringLiteral("Manutencao"), {txt::Estados, txt::Visualizar, txt::Imprimir, txt::Limpar, txt::Exportar_12325},
                   {QStringLiteral("Estados"), QStringLiteral("Visualizar"), QStringLiteral("Imprimir"),
                    QStringLiteral("Limpar"), QStringLiteral("Exportar")});
    std::copy(actions.begin(), actions.end(), commands_.begin());
    command(Exportar)->setVisible(false);

    QGroupBox* filtros = addFilterFrame(QString());
    modo_ = named(new QComboBox(filtros), QStringLiteral("cboDataOcorencia"));
    modo_->addItems({t(txt::Dia), t(txt::IntervaloDeDatas)});
    dia_ = named(new MaskedBox(formats::kDateMask, filtros), QStringLiteral("mskdia"));
    de_ = named(new MaskedBox(formats::kDateMask, filtros), QStringLiteral("mskdatainicial"));
    ate_ = named(new MaskedBox(formats::kDateMask, filtros), QStringLiteral("mskdatafinal"));
    deLabel_ = new QLabel(t(txt::De_10676), filtros);
    ateLabel_ = new QLabel(t(txt::Ate_10276), filtros);
    inicio_ = named(new QRadioButton(t(txt::DataDeInicio), filtros), QStringLiteral("OptDtini"));
    fim_ = named(new QRadioButton(t(txt::DataDeFim_12367), filtros), QStringLiteral("OptDtFim"));
    inicio_->setChecked(true);
    condominio_ = named(new QComboBox(filtros), QStringLiteral("cboCondominio"));
    fornecedor_ = named(new NamedCombo(filtros), QStringLiteral("cboFornecedor"));
    tipo_ = named(new NamedCombo(filtros), QStringLiteral("cboTipo"));
    tipoIntervencao_ = named(new NamedCombo(filtros), QStringLiteral("cboTipoIntervencao"));
    tipoEquipamento_ = named(new NamedCombo(filtros), QStringLiteral("cboTipoEquipamento"));
    equipamento_ = named(new QComboBox(filtros), QStringLiteral("cboEquipamento"));
    gestor_ = named(new QComboBox(filtros), QStringLiteral("cmbGestor"));
    // Pick lists: chosen from their rows only.
    for (QComboBox* box : {static_cast<QComboBox*>(fornecedor_), static_cast<QComboBox*>(tipo_),
                           static_cast<QComboBox*>(tipoIntervencao_), static_cast<QComboBox*>(tipoEquipamento_)})
        box->setEditable(false);
    const int stateTexts[] = {txt::PorParticipar, txt::PorIniciar, txt::EmCurso, txt::Concluida, txt::Lancada};
    const char* stateNames[] = {"chkPorParticipar", "chkPorIniciar", "chkEmcurso", "chkConcluida", "chkLancada"};
    for (std::size_t i = 0; i < estados_.size(); ++i)
        estados_[i] = named(new QCheckBox(t(stateTexts[i]), filtros), QString::fromLatin1(stateNames[i]));
    resumida_ = named(new QRadioButton(t(txt::Resumida), filtros), QStringLiteral("oprResumida"));
    detalhada_ = named(new QRadioButton(t(txt::Detalhada), filtros), QStringLiteral("optDetalhada"));
    resumida_->setChecked(true);

    QGridLayout* fl = filterGrid();
    fl->addWidget(modo_, 0, 0);
    fl->addWidget(dia_, 0, 1);
    fl->addWidget(deLabel_, 0, 2);
    fl->addWidget(de_, 0, 3);
    fl->addWidget(ateLabel_, 0, 4);
    fl->addWidget(ate_, 0, 5);
    fl->addWidget(inicio_, 0, 6);
    fl->addWidget(fim_, 0, 7);
    const std::pair<int, QWidget*> picks[] = {{txt::Condominio, condominio_},         {txt::Terceiro, fornecedor_},
                                              {txt::TipoOcorrencia, tipo_},           {txt::TipoIntervencao, tipoIntervencao_},
                                              {txt::TipoEquipamento, tipoEquipamento_}, {txt::Equipamento, equipamento_},
                                              {txt::Gestor_11073, gestor_}};
    int r = 1;
    for (const auto& [caption, box] : picks) {
        fl->addWidget(new QLabel(t(caption), filtros), r, 0);
        fl->addWidget(box, r, 1, 1, 3);
        ++r;
    }
    auto* states = new QVBoxLayout;
    for (QCheckBox* c : estados_)
        states->addWidget(c);
    fl->addLayout(states, 1, 4, 5, 2);
    auto* kinds = new QVBoxLayout;
    kinds->addWidget(resumida_);
    kinds->addWidget(detalhada_);
    fl->addLayout(kinds, 1, 6, 2, 2);

    connect(command(Estados), &QAction::triggered, this, &OccurrenceQueryWindow::estados);
    readsOn(command(Visualizar));
    addCheck([this] { return checked(); });
    connect(command(Imprimir), &QAction::triggered, this, &OccurrenceQueryWindow::imprimir);
    connect(command(Limpar), &QAction::triggered, this, &OccurrenceQueryWindow::limpar);
    connect(command(Exportar), &QAction::triggered, this, &OccurrenceQueryWindow::exportar);
    connect(modo_, qOverload<int>(&QComboBox::activated), this, &OccurrenceQueryWindow::dateModeChosen);
    // The day box proposes today as it is entered; a day left that is not a
    // date is refused and emptied.
    onFocusIn(dia_, [this] {
        dia_->setMaskedText(formats::dataMascara(QDate::currentDate()));
        dia_->setSelection(0, 2);
    });
    onLeave(dia_, [this] {
        const Reading<QDate> d = dates::readBox(dia_->maskedText());
        if (d)
            return true;
        lumiro::ui::mostraMensagem(this, session_, txt::DataInvalida, MessageKind::Warning);
        dia_->setMaskedText(QString());
        return false;
    });
    onLeave(modo_, [this] {
        defaultDates();
        return true;
    });
    connect(condominio_, qOverload<int>(&QComboBox::activated), this, &OccurrenceQueryWindow::fillEquipment);
    connect(grid(), &DataGrid::rowActivated, this, &OccurrenceQueryWindow::consult);
    // Delete or Backspace clears a pick.
    for (QComboBox* box : {condominio_, static_cast<QComboBox*>(fornecedor_), static_cast<QComboBox*>(tipo_),
                           static_cast<QComboBox*>(tipoIntervencao_), static_cast<QComboBox*>(tipoEquipamento_),
                           equipamento_})
        clearsChoiceOnKeys(box, {Qt::Key_Delete, Qt::Key_Backspace}, [box] {
            if (auto* named = qobject_cast<NamedCombo*>(box))
                named->setChoice(0, QString());
        });

    runAction(this, session_, FILE_LOCAL::kLocation, [this] {
        db::Database& db = session_.db();
        const QueryChoices choices = queryChoices(db);
        for (const auto& [code, text] : choices.condominios)
            condominio_->addItem(text, code);
        fornecedor_->setRows(OccurrenceRecord::suppliers(db));
        tipo_->setRows(OccurrenceRecord::types(db));
        tipoIntervencao_->setRows(OccurrenceRecord::interventionTypes(db));
        tipoEquipamento_->setRows(choices.tiposEquipamento);
        for (const auto& [code, name] : choices.gestores)
            gestor_->addItem(name, code);
    });
    for (QComboBox* box : {condominio_, static_cast<QComboBox*>(fornecedor_), static_cast<QComboBox*>(tipo_),
                           static_cast<QComboBox*>(tipoIntervencao_), static_cast<QComboBox*>(tipoEquipamento_),
                           equipamento_, gestor_})
        box->setCurrentIndex(-1);
    dia_->setMaskedText(formats::dataMascara(QDate::currentDate()));
    modo_->setCurrentIndex(1);
    dateModeChosen();
}

void OccurrenceQueryWindow::sortAsked(int)
{
    if (grid()->listed())
        run([this] { grid()->relist(grid()->query()); });
}

lists::ListQuery OccurrenceQueryWindow::query() const
{
    return searchQuery(criteria());
}

void OccurrenceQueryWindow::dateModeChosen()
{
    const bool dia = modo_->currentIndex() == 0;
    dia_->setVisible(dia);
    for (QWidget* w : std::initializer_list<QWidget*>{de_, ate_, deLabel_, ateLabel_})
        w->setVisible(!dia);
    if (dia)
        dia_->setMaskedText(QString());
    else
        defaultDates();
}

void OccurrenceQueryWindow::defaultDates()
{
    const QDate today = QDate::currentDate();
    de_->setMaskedText(formats::dataMascara(QDate(today.year(), today.month(), 1)));
    ate_->setMaskedText(formats::dataMascara(today));
}

void OccurrenceQueryWindow::fillEquipment()
{
    const QString code = condominio_->currentData().toString();
    if (code.isEmpty())
        return;
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [this, &code] {
        equipamento_->clear();
        for (const auto& [key, name] : OccurrenceRecord::equipment(session_.db(), code))
            equipamento_->addItem(name, key);
        equipamento_->setCurrentIndex(-1);
    });
}

OccurrenceCriteria OccurrenceQueryWindow::criteria() const
{
    OccurrenceCriteria c;
    c.dia = modo_->currentIndex() == 0;
    c.diaBox = dia_->maskedText();
    c.deBox = de_->maskedText();
    c.ateBox = ate_->maskedText();
    c.conclusao = fim_->isChecked();
    c.condominio = condominio_->currentIndex() >= 0 ? condominio_->currentData().toString() : QString();
    c.fornecedor = fornecedor_->currentIndex() >= 0 ? fornecedor_->key() : 0;
    c.tipo = tipo_->currentIndex() >= 0 ? tipo_->key() : 0;
    c.tipoIntervencao = tipoIntervencao_->currentIndex() >= 0 ? tipoIntervencao_->key() : 0;
    c.tipoEquipamento = tipoEquipamento_->currentIndex() >= 0 ? tipoEquipamento_->key() : 0;
    c.equipamento = equipamento_->currentIndex() >= 0 ? equipamento_->currentData().toString() : QString();
    c.utilizador = gestor_->currentIndex() >= 0 ? gestor_->currentData().toString() : QString();
    for (std::size_t i = 0; i < estados_.size(); ++i)
        c.estados[i] = estados_[i]->isChecked();
    return c;
}

bool OccurrenceQueryWindow::checked()
{
    const CriteriaRefusal refusal = checkCriteria(criteria());
    if (!refusal)
        return true;
    lumiro::ui::mostraMensagem(this, session_, refusal.textId, MessageKind::Warning);
    MaskedBox* boxes[] = {nullptr, dia_, de_, ate_};
    if (MaskedBox* box = boxes[refusal.field]) {
        // A date that does not read is emptied; an incomplete criterion is kept.
        if (refusal.textId != txt::OCriterioDeDatasEDe)
            box->setMaskedText(QString());
        box->setFocus();
    }
    return false;
}

bool OccurrenceQueryWindow::readList()
{
    command(Exportar)->setVisible(false);
    if (!RegisterWindow::readList(QString()))
        return false;
    const bool rows = grid()->rowCount() > 0;
    if (!rows)
        warn(txt::NaoExistemRegistosNestasCondicoes);
    command(Exportar)->setVisible(rows);
    return rows;
}

void OccurrenceQueryWindow::imprimir()
{
    if (!checked())
        return;
    OccurrenceSheetOptions options;
    options.criteria = criteria();
    bool none = false;
    if (!lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation,
                   [this, &options, &none] { none = occurrencesOf(session_.db(), options).empty(); }))
        return;
    if (none) {
        lumiro::ui::mostraMensagem(this, session_, txt::NaoExistemRegistosNestasCondicoes, MessageKind::Warning);
        return;
    }
    lumiro::ui::report::showReport(this, session_, detalhada_->isChecked() ? kOccurrenceSheet : kOccurrenceSummary,
                                   options);
    visualizar();
}

void OccurrenceQueryWindow::exportar()
{
    const QString path = choose_ ? choose_(this) : QString();
    if (path.isEmpty())
        return;
    std::vector<QStringList> rows;
    for (int r = 0; r < grid()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < int(searchColumns().columns.size()); ++c)
            cells << grid()->text(r, c);
        rows.push_back(cells);
    }
    switch (csv::writeFile(path, exportFile(rows))) {
    case csv::WriteResult::Written:
        lumiro::ui::mostraMensagem(this, session_, txt::ExportacaoConcluida, MessageKind::Information);
        break;
    case csv::WriteResult::InUse:
        lumiro::ui::mostraMensagem(this, session_, txt::OFicheiroDeDestinoEncontraSe, MessageKind::Error);
        break;
    case csv::WriteResult::Failed:
        lumiro::ui::mostraMensagem(this, session_, txt::OcorreuUmErroDuranteAExportacao, MessageKind::Error);
        break;
    }
}

void OccurrenceQueryWindow::limpar()
{
    command(Exportar)->setVisible(false);
    for (QComboBox* box : {condominio_, static_cast<QComboBox*>(fornecedor_), static_cast<QComboBox*>(tipo_),
                           static_cast<QComboBox*>(tipoIntervencao_), static_cast<QComboBox*>(tipoEquipamento_),
                           equipamento_, gestor_}) {
        if (auto* named = qobject_cast<NamedCombo*>(box))
            named->setChoice(0, QString());
        box->setCurrentIndex(-1);
    }
    modo_->setCurrentIndex(1);
    dateModeChosen();
    grid()->clear();
}

void OccurrenceQueryWindow::estados()
{
    auto* help = new QListWidget(this);
    help->setWindowFlag(Qt::Window);
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->setObjectName(QStringLiteral("FrmHelp"));
    help->setWindowTitle(session_.text(txt::EstadosDeOcorrencia));
    help->addItems(stateHelpLines());
    help->resize(640, 420);
    help->show();
}

void OccurrenceQueryWindow::consult(int row)
{
    const QString key = grid()->keyAt(row);
    if (key.isEmpty())
        return;
    auto* record = new OccurrenceWindow(session_, registry_, records::Mode::Consult, {key}, key,
                                        QDateTime::currentDateTime(), this);
    record->setWindowFlag(Qt::Window);
    record->setAttribute(Qt::WA_DeleteOnClose);
    record->setWindowModality(Qt::ApplicationModal);
    record->show();
}

} // namespace lumiro::occurrences::ui
