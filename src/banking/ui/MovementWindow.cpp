/*
 * A record form for one bank movement. It has the two dates, the amount with a credit/debit
 * choice, a description and a heading, plus a documents grid shown only for movements made from
 * documents. It plugs into RecordWindow through overrides: showKey loads and displays a stored
 * movement, and clearForm blanks it. applyEnabling locks the fields a generated movement keeps.
 * checkSave, writeRecord and removeRecord pass the form read back from the boxes to
 * MovementRecord, with the account from the opening. The boxes_ binder maps widgets to
 * MovementForm fields in both directions; shown_ is the movement being edited.
 */
#include "MovementWindow.h"

#include "banking/Choices.h"
#include "banking/Ledger.h"
#include "banking/Transfer.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MaskedBox.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumiro::banking::ui {

// The window is not browsing, and the captions, texts and error locations are fixed here.
// `opening` carries the account the movement belongs to and the key of the movement to show.
MovementWindow::MovementWindow(Session& session, records::Mode mode, Opening opening, QWidget* parent)
    : RecordWindow(session, mode,
                   {.objectName = QStringLiteral("frmRegMovi"),
                    .captionText = txt::MovimentoBancario,
                    .modeCaptions = {txt::InserirMovimento, txt::AlterarMovimento, txt::EliminarMovimento,
                                     txt::ConsultarMovimento},
                    .browsing = false,
                    .missingText = txt::RegistoInexistente,
                    .savedText = txt::DadosGravados,
                    .openLocation = QStringLiteral("1058"),
                    .saveLocation = QStringLiteral("1010"),
                    .removeLocation = QStringLiteral("1010"),
                    .cancelLocation = QStringLiteral("1010")},
                   parent)
    , opening_(std::move(opening))
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    auto* dtMov = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("DtMov"));
    auto* dtValor = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("DtValor"));
    QLineEdit* valor = amountBox(this, QStringLiteral("Valor"), MovementRecord::valorBox(), session.languageOffset);
    auto* credito = named(new QRadioButton(t(txt::Credito), this), QStringLiteral("OptCredito"));
    auto* debito = named(new QRadioButton(t(txt::Debito), this), QStringLiteral("Optdebito"));
    QLineEdit* descricao = textBox(this, QStringLiteral("txtDescricao"), kDescricaoMax);
    filtraTexto(descricao);
    // The heading box is kept as a member because the binder lambdas and the load action below
    // read and fill it after construction.
    rubrica_ = named(new QComboBox(this), QStringLiteral("cmbRubrica"));
    auto* sign = new QHBoxLayout;
    sign->addWidget(valor);
    sign->addWidget(credito);
    sign->addWidget(debito);
    auto* fields = new QFormLayout;
    fields->addRow(t(txt::DataMovimento), dtMov);
    fields->addRow(t(txt::DataValor), dtValor);
    fields->addRow(t(txt::Valor), sign);
    fields->addRow(t(txt::Descricao_10696), descricao);
    fields->addRow(t(txt::Rubrica), rubrica_);

    documentsFrame_ = named(new QGroupBox(t(txt::DocumentosAssociados), this), QStringLiteral("fraDocumentos"));
    documents_ = named(new DataGrid({DataGrid::Column{t(txt::Condominio), 100}, DataGrid::Column{t(txt::Documento), 100},
                                     DataGrid::Column{t(txt::Numero), 120},
                                     DataGrid::Column{t(txt::Valor), 110, Qt::AlignRight | Qt::AlignVCenter}},
                                    documentsFrame_),
                       QStringLiteral("Quadro"));
    (new QVBoxLayout(documentsFrame_))->addWidget(documents_);
    // The documents frame stays hidden until showKey finds a generated movement.
    documentsFrame_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addLayout(fields);
    layout->addWidget(documentsFrame_, 1);
    resize(520, 260);

    bind(MovementField::DtMov, boxes_.masked(dtMov, &MovementForm::dtMov));
    bind(MovementField::DtValor, boxes_.masked(dtValor, &MovementForm::dtValor));
    bind(MovementField::Valor, boxes_.text(valor, &MovementForm::valor));
    // The credit/debit pair is bound to a single flag. Reading takes the credit button's state;
    // writing checks credit when the flag is true and debit otherwise, and the exclusive radio
    // buttons clear the other one.
    boxes_.add([credito](MovementForm& f) { f.credito = credito->isChecked(); },
               [credito, debito](const MovementForm& f) { (f.credito ? credito : debito)->setChecked(true); });
    bind(MovementField::Credito, credito);
    bind(MovementField::Debito, debito);
    bind(MovementField::Descricao, boxes_.text(descricao, &MovementForm::descricao));
    bind(MovementField::Rubrica, rubrica_);
    // The heading is stored by its text. A text not in the list gives findText -1, and max(0, -1)
    // = 0 selects the blank first item added by the load action.
    boxes_.add([this](MovementForm& f) { f.rubrica = rubrica_->currentText(); },
               [this](const MovementForm& f) { rubrica_->setCurrentIndex(std::max(0, rubrica_->findText(f.rubrica))); });
    setHomeField(MovementField::DtMov);
    // These are the boxes applyEnabling disables for a movement made from documents; description
    // and value date are left out so they stay editable.
    typedOnly_ = {dtMov, valor, credito, debito, rubrica_};

    // The amount validator may rewrite the text in place when the box is left. A nonzero result
    // becomes a refusal on the Valor field.
    onLeaveCorrecting(valor, QStringLiteral("1262"), [](QString& text) {
        const int refusal = validators::leaveAmount(text, MovementRecord::valorBox());
        return refusal ? records::Refusal{refusal, MovementField::Valor} : records::Refusal{};
    });
    // Each date box is checked on leave: a text dates::readBox cannot read is refused with the
    // valid-date message on that box's own field.
    for (auto [box, field] : {std::pair{dtMov, MovementField::DtMov}, std::pair{dtValor, MovementField::DtValor}})
        onLeave(box, QStringLiteral("1010"), [box = box, field = field] {
            return dates::readBox(box->maskedText()) ? records::Refusal{}
                                                     : records::Refusal{txt::PorFavorInsiraUmaDataValida_11757, field};
        });

    // The heading list starts with a blank entry, then each heading with its key as data. The
    // delete right comes from the rights row of Transfer::rightsKey(); with no row, or a row
    // without eliminar, mayDelete_ stays false.
    run(QStringLiteral("1058"), [this] {
        rubrica_->addItem(QString());
        for (const KeyedChoice& c : Choices::rubricas(session_.db()))
            rubrica_->addItem(c.text, QVariant::fromValue(c.key));
        const auto row = rights::readRow(session_.db(), session_.userCode, Transfer::rightsKey());
        mayDelete_ = row && row->eliminar;
    });
    // When inserting, the key is empty, so no key list is passed and nothing is loaded.
    start(opening_.key.isEmpty() ? QStringList{} : QStringList{opening_.key}, opening_.key);
}

bool MovementWindow::showKey(const QString& key)
{
    // The key text becomes a number with toLongLong. A non-numeric key gives 0, and a missing
    // movement returns false for RecordWindow to report.
    const std::optional<StoredMovement> m = MovementRecord::read(session_.db(), key.toLongLong());
    if (!m)
        return false;
    shown_ = *m;
    boxes_.write(shown_.form);
    const bool generated = MovementRecord::generated(shown_.aplicacao);
    // Only generated movements list their documents; otherwise the grid is emptied. The window is
    // then grown to at least 480 pixels high so the frame has room.
    documents_->setRows(generated ? MovementRecord::documents(session_.db(), shown_.nid, session_.languageOffset)
                                  : std::vector<QStringList>{});
    documentsFrame_->setVisible(generated);
    if (generated)
        resize(width(), std::max(height(), 480));
    return true;
}

void MovementWindow::clearForm()
{
    // Clearing keeps nid and aplicacao, so applyEnabling and removal still see which movement this
    // is and whether it was generated. Both dates are reset to the empty mask rather than an empty
    // string.
    const StoredMovement kept = shown_;
    shown_ = {};
    shown_.nid = kept.nid;
    shown_.aplicacao = kept.aplicacao;
    shown_.form.dtMov = formats::kEmptyDateMask;
    shown_.form.dtValor = formats::kEmptyDateMask;
    boxes_.write(shown_.form);
}

void MovementWindow::applyEnabling()
{
    // The base class sets the general enabling first; the lines below then narrow it for generated
    // movements and for the delete command.
    RecordWindow::applyEnabling();
    // Of a movement made from documents only the description and the value
    // date change.
    const bool typed = editable() && !MovementRecord::generated(shown_.aplicacao);
    for (QWidget* w : typedOnly_)
        w->setEnabled(typed);
    // Cleared, the form takes the clerk to the movement's date, or to the
    // value date when only that may change.
    setHomeField(typed ? MovementField::DtMov : MovementField::DtValor);
    // "Eliminar": never for a movement not yet stored; else with the delete right.
    command(Delete)->setEnabled(mode() != records::Mode::Insert && mayDelete_);
}

records::Refusal MovementWindow::checkSave()
{
    // A generated movement skips MovementRecord::check, since only its description and value date
    // could change.
    if (MovementRecord::generated(shown_.aplicacao))
        return {};
    return MovementRecord::check(session_.db(), boxes_.read(shown_.form), opening_.conta);
}

records::Result MovementWindow::writeRecord()
{
    // Insert passes no id, so save creates a new movement; any other mode passes the shown
    // movement's nid.
    const std::optional<std::int64_t> nid =
        mode() == records::Mode::Insert ? std::nullopt : std::optional<std::int64_t>(shown_.nid);
    return MovementRecord::save(session_, nid, opening_.conta, boxes_.read(shown_.form));
}

records::Result MovementWindow::removeRecord()
{
    // The confirmation text is shown only when the removal is done; the result is passed back
    // either way.
    const records::Result result = MovementRecord::remove(session_, shown_.nid);
    if (result.isDone())
        inform(txt::MovimentoEliminado);
    return result;
}

} // namespace lumiro::banking::ui
