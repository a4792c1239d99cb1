/*
 * Edits one notice on top of RecordFrame, and defines a dialog that lists the receipts paid
 * against a notice. The constructor builds the boxes and fills the fraction list from the record's
 * condominium. It binds each box to a NoticeForm field through a reader and a writer, attaches the
 * leave checks, and calls start last, with the notice's key or none for a new notice. Each time a
 * form is shown, showing() reloads the processing choices, the receipt state and the audit lines.
 * applyEnabling() then uses the stored state_ to enable commands and lock the fields of a paid
 * notice. preenchePagadores remembers the fraction its payer list belongs to.
 */
#include "NoticeRecordWindow.h"

#include "core/Formats.h"
#include "receivables/DocumentPrinting.h"

#include "core/Dates.h"
#include "core/ErrorReport.h"
#include "core/TextIds.h"
#include "core/TextProcedures.h"
#include "core/ui/DataGrid.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/WindowRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

namespace lumiro::receivables::ui {

using lumiro::ui::named;

NoticeRecordWindow::NoticeRecordWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                                       windows::Aviso aviso, QWidget* parent)
    : RecordFrame(session, mode,
                  {.objectName = QStringLiteral("frmAviso"),
                   .captionText = txt::Aviso,
                   .modeCaptions = {txt::AvisoAvulso, txt::AlterarAviso, txt::EliminarAviso, txt::ConsultarAviso},
                   .shape = Shape::Toolbar,
                   .extraCommands = {session.text(txt::Recibos), session.text(txt::Imprimir)},
                   .extraCommandNames = {QStringLiteral("Recibos"), QStringLiteral("Imprimir")},
                   .browsing = false,
                   .missingText = txt::RegistoInexistente,
                   .deletionEnding = txt::NaoPodeSerEliminado,
                   .openLocation = QStringLiteral("303"),
                   .saveLocation = QStringLiteral("1000"),
                   .removeLocation = QStringLiteral("1000"),
                   .cancelLocation = QStringLiteral("1000")},
                  NoticeRecord(session, aviso.condominio.trimmed()), parent)
    , registry_(registry)
    , aviso_(std::move(aviso))
{
    using namespace lumiro::ui;
    // The frame opens as a top-level window of its own.
    setWindowFlag(Qt::Window);
    const auto t = [&session](int id) { return session.text(id); };
    condominio_ = named(new QLineEdit(this), QStringLiteral("txtCondominio"));
    condominio_->setReadOnly(true);
    numero_ = named(new QLineEdit(this), QStringLiteral("txtNAviso"));
    numero_->setReadOnly(true);
    fraccao_ = named(new QComboBox(this), QStringLiteral("cmbFraccao"));
    fraccao_->setEditable(true);
    fraccao_->setInsertPolicy(QComboBox::NoInsert);
    pagador_ = named(new NamedCombo(this), QStringLiteral("cmbPagador"));
    auto* emissao = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("mkbDtEmissao"));
    auto* vencimento = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("MkbDtVenc"));
    processamento_ = named(new NamedCombo(this), QStringLiteral("cmbProcessamento"));
    QLineEdit* descricao = textBox(this, QStringLiteral("txtDescricao"), 100);
    QLineEdit* valor = amountBox(this, QStringLiteral("txtValor"), NoticeRecord::kValor, session.languageOffset);
    estado_ = named(new QLabel(this), QStringLiteral("Barra0"));
    registo_ = named(new QLabel(this), QStringLiteral("Barra1"));

    auto* fields = new QFormLayout;
    fields->addRow(t(txt::Condominio), condominio_);
    fields->addRow(t(txt::NDoAviso), numero_);
    fields->addRow(t(txt::Fraccao), fraccao_);
    fields->addRow(t(txt::Condomino), pagador_);
    fields->addRow(t(txt::DataEmissao), emissao);
    fields->addRow(t(txt::DataVencimento), vencimento);
    fields->addRow(t(txt::Processamento), processamento_);
    fields->addRow(t(txt::Descricao_10696), descricao);
    fields->addRow(t(txt::Valor), valor);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addLayout(fields);
    layout->addWidget(estado_);
    layout->addWidget(registo_);
    resize(560, 380);

    // Each fraction's code is stored as item data, which fraccaoDeixada's findData relies on.
    // Errors here report under location "303".
    run(QStringLiteral("303"), [&] {
        for (const FraccaoEscolha& f : ReceivingSelection::fraccoes(session.db(), record().condominio()))
            fraccao_->addItem(f.item(), f.codigo);
    });
    // No fraction is selected until a form is shown or the user picks one.
    fraccao_->setCurrentIndex(-1);

    boxes().add([this](NoticeForm& f) { f.nAviso = numero_->text(); }, [this](const NoticeForm& f) {
        numero_->setText(f.nAviso);
    });
    bind(NoticeField::Fraccao, boxes().comboText(fraccao_, &NoticeForm::fraccao));
    // Writing a form to the boxes first refills the payers for that form's fraction, then selects
    // codPagador. A payer missing from the list keeps its key with empty text.
    boxes().add([this](NoticeForm& f) { f.codPagador = pagador_->key(); },
                [this](const NoticeForm& f) {
                    preenchePagadores(f.fraccao);
                    const int i = pagador_->findData(QVariant::fromValue<qlonglong>(f.codPagador));
                    pagador_->setChoice(f.codPagador, i >= 0 ? pagador_->itemText(i) : QString());
                });
    bind(NoticeField::Pagador, pagador_);
    bind(NoticeField::DtEmissao, boxes().masked(emissao, &NoticeForm::dtEmissao));
    bind(NoticeField::DtVencimento, boxes().masked(vencimento, &NoticeForm::dtVencimento));
    // The processing box has only a reader. Its rows and choice are set in showing(), which needs
    // the notice's exercise.
    boxes().add([this](NoticeForm& f) { f.codProcessamento = processamento_->key(); }, {});
    bind(NoticeField::Processamento, processamento_);
    bind(NoticeField::Descricao, boxes().text(descricao, &NoticeForm::descricao));
    bind(NoticeField::Valor, boxes().text(valor, &NoticeForm::valor));
    setHomeField(NoticeField::Fraccao);

    // Leaving the fraction box is allowed only when refuse() finds no refusal in fraccaoDeixada's
    // result.
    lumiro::ui::onLeave(fraccao_, [this] { return !refuse(fraccaoDeixada()); });
    // Picking from the list runs the same check, though nothing then holds the focus back.
    connect(fraccao_, qOverload<int>(&QComboBox::activated), this, [this] { refuse(fraccaoDeixada()); });
    // A notice needs both dates: leaving either box without a date, even
    // untouched and empty, is refused there.
    for (const auto& date : {std::pair<MaskedBox*, NoticeField>{emissao, NoticeField::DtEmissao},
                             std::pair<MaskedBox*, NoticeField>{vencimento, NoticeField::DtVencimento}})
        lumiro::ui::onLeave(date.first, [this, box = date.first, field = date.second] {
            // A read-only box, or a frame not in an editing mode, never blocks leaving.
            if (!editable() || box->isReadOnly())
                return true;
            // The date must both parse and be a valid QDate; an empty box fails the parse.
            const Reading<QDate> d = dates::readBox(box->maskedText());
            return (d && d.value().isValid()) || !refuse(records::Refusal(txt::DataDoDocumentoInvalida, field));
        });
    // The value text is corrected in place by NoticeRecord::leaveValor when the box is left.
    // Errors report under location "1262".
    onLeaveCorrecting(valor, QStringLiteral("1262"), [](QString& text) { return NoticeRecord::leaveValor(text); });

    // "Recibos" and "Imprimir" lead the toolbar, before the record's own commands.
    maintenance()->insertAction(command(Save), command(Recibos));
    maintenance()->insertAction(command(Save), command(Imprimir));
    connect(command(Recibos), &QAction::triggered, this, &NoticeRecordWindow::recibos);
    connect(command(Imprimir), &QAction::triggered, this, &NoticeRecordWindow::imprimir);

    // A key of 0 passes no key, so the frame starts without a stored notice, as for an insert.
    start(aviso_.codAviso ? QStringList{QString::number(aviso_.codAviso)} : QStringList{},
          aviso_.codAviso ? QString::number(aviso_.codAviso) : QString());
}

// Example: a form showing fraction code "A" twice loads the payers only once. Only a different
// code, or an empty payer list, reloads them.
void NoticeRecordWindow::preenchePagadores(const QString& fraccao)
{
    const std::optional<FraccaoEscolha> f =
        fraccao.trimmed().isEmpty() ? std::nullopt
                                    : ReceivingSelection::fraccao(session_.db(), record().condominio(), fraccao);
    const QString codigo = f ? f->codigo : QString();
    // After an empty or unknown fraction the list has no rows, so the next call always reloads.
    if (codigo == pagadoresDe_ && pagador_->count() > 0)
        return;
    pagadoresDe_ = codigo;
    lumiro::ui::NamedCombo::Rows rows;
    if (f)
        for (const PagadorEscolhido& p : NoticeRecord::pagadores(session_.db(), record().condominio(), codigo))
            rows.emplace_back(p.codPagador, p.texto(session_.languageOffset));
    pagador_->clear();
    pagador_->setRows(rows);
    // The choice is reset to key 0 with no text. The form writer at the payer binding then selects
    // the stored payer.
    pagador_->setChoice(0, QString());
}

// An empty fraction is accepted and clears the payers. An unknown one clears the box and refuses
// on the Fraccao field. A known one is selected, shown by its display text, and its payers are
// loaded.
records::Refusal NoticeRecordWindow::fraccaoDeixada()
{
    const QString text = fraccao_->currentText().trimmed();
    if (text.isEmpty()) {
        preenchePagadores(QString());
        return {};
    }
    const std::optional<FraccaoEscolha> f = ReceivingSelection::fraccao(session_.db(), record().condominio(), text);
    if (!f) {
        fraccao_->setCurrentIndex(-1);
        fraccao_->setEditText(QString());
        return records::Refusal(txt::RegistoInexistente, NoticeField::Fraccao);
    }
    fraccao_->setCurrentIndex(fraccao_->findData(f->codigo));
    fraccao_->setEditText(f->item());
    // The display text is passed, and preenchePagadores looks it up again to get the code.
    preenchePagadores(f->item());
    return {};
}

void NoticeRecordWindow::showing(const NoticeForm& form)
{
    condominio_->setText(aviso_.condominio);
    db::Database& db = session_.db();
    // The state is read only for a stored notice; a new one has none.
    state_ = form.codAviso ? NoticeRecord::state(db, form.codAviso) : std::nullopt;
    // The processings of the notice's own exercise; of the condominium's for a new one.
    const QString exercicio = state_ && !state_->exercicio.isEmpty()
                                  ? state_->exercicio
                                  : NoticeRecord::exercicioDoCondominio(db, record().condominio());
    lumiro::ui::NamedCombo::Rows rows;
    for (const NoticeProcessing& p : NoticeRecord::processamentos(db, record().condominio(), exercicio))
        rows.emplace_back(p.codProcessamento, p.descricao);
    processamento_->clear();
    processamento_->setRows(rows);
    // Example: a stored processing 17 that is not among this exercise's rows leaves nome empty, so
    // the box is set to key 0 with no text.
    QString nome;
    for (const auto& [key, text] : rows)
        if (key == form.codProcessamento)
            nome = text;
    processamento_->setChoice(nome.isEmpty() ? 0 : form.codProcessamento, nome);

    // The receipts message appears only for a stored notice, and says whether any receipts exist.
    const bool pago = state_ && state_->temRecibos;
    estado_->setText(form.codAviso ? session_.text(pago ? txt::ExistemRecebimentosDesteAviso
                                                        : txt::AindaNaoExistemRecebimentosDesteAviso)
                                   : QString());
    // The audit lines are joined by three spaces on one status line.
    const QStringList audit = form.codAviso ? NoticeRecord::auditoria(db, form.codAviso) : QStringList();
    registo_->setText(audit.join(QStringLiteral("   ")));
}

void NoticeRecordWindow::applyEnabling()
{
    // The base enabling runs first, so the changes below override it.
    RecordWindow::applyEnabling();
    const bool stored = shown().codAviso != 0;
    const bool pago = state_ && state_->temRecibos;
    // Recibos needs a stored notice with receipts. Imprimir needs a stored notice and a registered
    // ImpDoc window.
    command(Recibos)->setEnabled(stored && pago);
    command(Imprimir)->setEnabled(stored && registry_ && registry_->has(windows::ImpDoc::name()));
    if (!pago || !editable())
        return;
    // Paid: the description, and the fraction and payer it lacks.
    for (NoticeField f : {NoticeField::DtEmissao, NoticeField::DtVencimento, NoticeField::Processamento, NoticeField::Valor})
        boxOf(f)->setEnabled(false);
    // The fraction and payer stay editable on a paid notice only while one of them is missing.
    const bool falta = state_->semPagador || state_->semFraccao;
    boxOf(NoticeField::Fraccao)->setEnabled(falta);
    boxOf(NoticeField::Pagador)->setEnabled(falta);
    // The Clear command may be absent, so the result is checked before use.
    if (QAction* limpar = command(Clear))
        limpar->setEnabled(false);
}

void NoticeRecordWindow::afterSave(const records::Result& result)
{
    // After a successful insert the new notice's number is shown before the base frame's own
    // handling.
    if (mode() == records::Mode::Insert && result.isDone())
        lumiro::ui::mostraMensagem(this,
                                   session_.text(txt::AvisoCriadoComON) + QStringLiteral(" ")
                                       + QString::number(record().lastNumber()),
                                   MessageKind::Information, session_.languageOffset);
    RecordFrame::afterSave(result);
}

records::Result NoticeRecordWindow::removeRecord()
{
    // The message is built only after the base removal reports it done.
    const records::Result r = RecordFrame::removeRecord();
    if (r.isDone()) {
        QString text = session_.text(txt::AvisoEliminado);
        // The deletion stands; the counter that no longer agrees is told.
        if (!record().lastRemovalConsistent())
            text += QStringLiteral("\n") + anomalyMessage(session_.languageOffset, session_.install.supportEmail);
        lumiro::ui::mostraMensagem(this, text, MessageKind::Information, session_.languageOffset);
    }
    return r;
}

void NoticeRecordWindow::recibos()
{
    // Without a stored notice there are no receipts to list.
    if (!shown().codAviso)
        return;
    run(QStringLiteral("303"), [&] {
        NoticeReceiptsDialog d(session_, shown().codAviso, this);
        d.exec();
    });
}

void NoticeRecordWindow::imprimir()
{
    // Printing needs a stored notice and a registered ImpDoc window, the same rule applyEnabling
    // uses.
    if (!shown().codAviso || !registry_ || !registry_->has(windows::ImpDoc::name()))
        return;
    windows::ImpDoc args;
    // Kind 1 prints this single notice, by its key, within its condominium.
    args.tipo = 1;
    args.chaves = {shown().codAviso};
    args.condominio = record().condominio();
    registry_->openModal(windows::ImpDoc::name(), {&session_, this, QString(), args, std::nullopt});
}

NoticeReceiptsDialog::NoticeReceiptsDialog(Session& session, std::int64_t codAviso, QWidget* parent)
    : QDialog(parent)
{
    using lumiro::ui::DataGrid;
    setObjectName(QStringLiteral("frmRecAvisos"));
    setWindowTitle(session.text(txt::RecibosAssociadosAoAviso));
    // The first column has width 0. It holds each receipt's code, hidden, ahead of the number,
    // date and value.
    grid_ = named(new DataGrid({DataGrid::Column({}, 0), DataGrid::Column(session.text(txt::NRecibo), 80, Qt::AlignCenter),
                                DataGrid::Column(session.text(txt::Data), 90, Qt::AlignCenter),
                                DataGrid::Column(session.text(txt::Valor), 100, Qt::AlignRight | Qt::AlignVCenter)},
                               this),
                  QStringLiteral("Quadro"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    resize(360, 260);
    // The receipts are read once. Sorting reorders this copy in memory without reading again.
    rows_ = NoticeRecord::recibos(session.db(), codAviso);
    connect(grid_, &DataGrid::sortRequested, this, &NoticeReceiptsDialog::mostra);
    // Column -1 shows the rows in the order they were read.
    mostra(-1);
}

void NoticeReceiptsDialog::mostra(int column)
{
    // Only visible columns sort; the hidden code column 0 and -1 keep the current order.
    if (column >= 1)
        NoticeRecord::ordena(rows_, column);
    std::vector<QStringList> texts;
    for (const NoticeReceipt& r : rows_)
        texts.push_back({QString::number(r.codRecibo), QString::number(r.nRecibo), dates::format(r.data),
                         r.valor.roundHalfEven(2).format(2, false)});
    grid_->setRows(std::move(texts));
}

} // namespace lumiro::receivables::ui
