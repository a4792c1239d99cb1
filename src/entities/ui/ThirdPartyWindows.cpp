/*
 * Builds the third-party record window and the third-party list window. The record constructor
 * creates the boxes, lays them out, binds each to a ThirdPartyForm member through boxes() and
 * wires the leave checks. It then fills the form-of-address and type lists inside run(), and only
 * after that does start(keys, key) show a record. applyEnabling ties the editable boxes, the
 * e-mail buttons and the type button to editable(), the mailer and the registry. The list window
 * takes its fixed setup from listSetup and sets its print commands. It then either acts as a name
 * picker or presets a name filter, and searches once; its createRecord opens a ThirdPartyWindow
 * over freshly read browse keys.
 */
#include "ThirdPartyWindows.h"

#include "core/WindowArguments.h"
#include "core/ui/ComboValidation.h"
#include "core/MaskedText.h"
#include "core/TextIds.h"
#include "core/TextProcedures.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MailButton.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/Picker.h"
#include "entities/Lookups.h"
#include "entities/ui/EntityWindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::entities::ui {

namespace {
namespace FILE_LOCAL {

// Shared by the record's save, removal and cancel locations; the type box's leave check and its
// picker pass the same text.
const QString kLocation = QStringLiteral("150");
// Zero-based positions in the five-entry commandTexts and commandNames lists built below, so both
// lists must keep this order.
enum Command { Ficheiro = 3, Imprimir = 4 };

// The list's fixed setup; the constructor passes it to ListWindow before any filter is preset.
lumiro::ui::ListWindow::Setup listSetup(const Session& s)
{
    lumiro::ui::ListWindow::Setup setup;
    setup.objectName = QStringLiteral("frmFornecedores");
    setup.captionText = txt::Terceiros_12067;
    setup.table = &ThirdPartyList::table();
    setup.commandTexts = {s.text(txt::Inserir), s.text(txt::Alterar), s.text(txt::Eliminar), s.text(txt::Ficheiro),
                          s.text(txt::Imprimir)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar"),
                          QStringLiteral("Ficheiro"), QStringLiteral("Imprimir")};
    setup.clearEmptiesFilter = true;
    setup.nameColumn = 1;
    setup.consultKey = QStringLiteral("Fornecedor");
    setup.rightsKey = QStringLiteral("Fornecedor");
    setup.comeca = true;
    setup.openLocation = QStringLiteral("ERR0460");
    setup.searchLocation = QStringLiteral("107");
    setup.filterEnter = lumiro::ui::FilterEnter::ValueSearches;
    return setup;
}

} // namespace FILE_LOCAL
} // namespace

ThirdPartyWindow::ThirdPartyWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                                   const QStringList& keys, const QString& key, mail::Mailer* mailer, QWidget* parent)
    : RecordFrame(session, mode,
                   {.objectName = QStringLiteral("frmFornecedor"),
                    .captionText = txt::Terceiro,
                    .modeCaptions = {txt::InserirTerceiro, txt::AlterarTerceiro, txt::EliminarTerceiro,
                                     txt::ConsultarTerceiro},
                    .firstRowSuffix = QStringLiteral("!"),
                    .emptyListText = txt::TabelaVazia,
                    .missingText = txt::RegistoInexistente,
                    .alterQuestion = txt::ConfirmaAlterar,
                    .escapeCloses = true,
                    .openLocation = QStringLiteral("155"),
                    .browseLocation = QStringLiteral("151"),
                    .saveLocation = FILE_LOCAL::kLocation,
                    .removeLocation = FILE_LOCAL::kLocation,
                    .cancelLocation = FILE_LOCAL::kLocation},
                  ThirdPartyRecord(session), parent)
    , registry_(registry)
    , mailer_(mailer)
{
    using namespace lumiro::ui;
    // The code box is only written from the form, through the entry with no reader below, and is
    // never read back into it.
    codigo_ = shownBox(this, QStringLiteral("txtCodigo"));
    tratamento_ = named(new QComboBox(this), QStringLiteral("cbTratamento"));
    QLineEdit* nome = textBox(this, QStringLiteral("txtNome"), 50);
    filtraTexto(nome);
    QPlainTextEdit* morada = memoBox(this, QStringLiteral("txtMorada"), 60);
    QLineEdit* contribuinte = textBox(this, QStringLiteral("txtContribuinte"), 20);
    QPlainTextEdit* telefones = memoBox(this, QStringLiteral("txtTelefones"), 50);
    QLineEdit* contacto = textBox(this, QStringLiteral("txtContacto"), 50);
    filtraTexto(contacto);
    tipo_ = named(new NamedCombo(this), QStringLiteral("cmbTipo"));
    btnTipo_ = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("btnTipo"));
    // Kept from becoming an auto-default button; the same is done for each "@" button.
    btnTipo_->setAutoDefault(false);
    // Backspace or "." clears the form of address or the type chosen.
    for (QComboBox* combo : {tratamento_, static_cast<QComboBox*>(tipo_)})
        lumiro::ui::clearsChoiceOnKeys(combo, {Qt::Key_Backspace, Qt::Key_Period});
    QLineEdit* comissao = amountBox(this, QStringLiteral("txtComissao"), kCommissionBox, session.languageOffset);
    QPlainTextEdit* obs = memoBox(this, QStringLiteral("txtObs"), 80);
    auto* nib = named(new MaskedBox(kMaskNIBTerceiro, this), QStringLiteral("mkbNIB"));

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(tipo_, 1);
    typeRow->addWidget(btnTipo_);
    auto* fields = new QFormLayout;
    fields->addRow(session.text(txt::Codigo_10403), codigo_);
    fields->addRow(session.text(txt::Tratamento), tratamento_);
    fields->addRow(session.text(txt::Nome), nome);
    fields->addRow(session.text(txt::Tipo), typeRow);
    fields->addRow(session.text(txt::Contribuinte), contribuinte);
    fields->addRow(session.text(txt::NIB), nib);
    fields->addRow(session.text(txt::Morada), morada);
    fields->addRow(session.text(txt::Telefones), telefones);
    fields->addRow(session.text(txt::Comissao), comissao);
    fields->addRow(session.text(txt::Contacto), contacto);
    // One label per address, indexed like emails_ and mailButtons_: i runs 0..2 over all three
    // arrays.
    const int labels[] = {txt::Email_10848, txt::Email1, txt::Email2};
    for (int i = 0; i < 3; ++i) {
        emails_[std::size_t(i)] = textBox(this, QStringLiteral("txtEmail%1").arg(i), 100);
        auto* b = named(new QPushButton(QStringLiteral("@"), this), QStringLiteral("btnEmail%1").arg(i));
        b->setAutoDefault(false);
        b->setToolTip(session.text(txt::EnviarEMail));
        mailButtons_[std::size_t(i)] = b;
        auto* row = new QHBoxLayout;
        row->addWidget(emails_[std::size_t(i)], 1);
        row->addWidget(b);
        fields->addRow(session.text(labels[i]).trimmed(), row);
        // i is captured by value, so the third button sends to emails_[2] and not to whatever i
        // was when the loop ended.
        connect(b, &QPushButton::clicked, this, [this, i] { sendMail(i); });
    }
    fields->addRow(session.text(txt::Observacoes_11565), obs);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addLayout(fields);
    resize(560, 600);

    // The form of address is read as the combo's text and shown by finding that text; a text
    // missing from the list gives findText -1, which leaves no item chosen.
    boxes().add([this](ThirdPartyForm& f) { f.formaTratamento = tratamento_->currentText(); },
               [this](const ThirdPartyForm& f) {
                   tratamento_->setCurrentIndex(tratamento_->findText(f.formaTratamento));
               });
    boxes().add({}, [this](const ThirdPartyForm& f) {
        // A new record's code 0 shows as an empty box rather than "0".
        codigo_->setText(f.codFornecedor == 0 ? QString() : QString::number(f.codFornecedor));
    });
    // bind links a field to its box so a refusal naming that field can focus it; the boxes in
    // entries_ below are the ones left unbound.
    bind(ThirdPartyField::Nome, boxes().text(nome, &ThirdPartyForm::nome));
    boxes().text(morada, &ThirdPartyForm::morada);
    bind(ThirdPartyField::Contribuinte, boxes().text(contribuinte, &ThirdPartyForm::nContribuinte));
    boxes().text(telefones, &ThirdPartyForm::telefones);
    boxes().text(contacto, &ThirdPartyForm::contacto);
    // The type box carries both the type's key (codTipo) and its text (tipo).
    bind(ThirdPartyField::Tipo, boxes().keyed(tipo_, &ThirdPartyForm::codTipo, &ThirdPartyForm::tipo));
    bind(ThirdPartyField::Comissao, boxes().text(comissao, &ThirdPartyForm::comissao));
    boxes().text(obs, &ThirdPartyForm::obs);
    boxes().text(emails_[0], &ThirdPartyForm::email);
    boxes().text(emails_[1], &ThirdPartyForm::email1);
    boxes().text(emails_[2], &ThirdPartyForm::email2);
    boxes().masked(nib, &ThirdPartyForm::nib);
    // Enabled and disabled together in applyEnabling; btnTipo_ is here too, but the line there
    // that handles it alone runs afterwards and decides its final state.
    entries_ = {tratamento_, morada, telefones, contacto, obs, emails_[0], emails_[1], emails_[2], nib, btnTipo_};
    setHomeField(ThirdPartyField::Nome);

    // Name and tax number are checked on leaving their boxes, each given the shown record's code
    // along with the typed text.
    onLeave(nome, QStringLiteral("164"),
            [this, nome] { return ThirdPartyRecord::checkName(session_.db(), nome->text(), shown().codFornecedor); });
    onLeave(contribuinte, QStringLiteral("162"), [this, contribuinte] {
        return ThirdPartyRecord::checkTaxNumber(session_.db(), contribuinte->text(), shown().codFornecedor);
    });
    // The commission check may rewrite the text in place (it takes a QString&) before the box is
    // left.
    onLeaveCorrecting(comissao, QStringLiteral("159"),
                      [](QString& text) { return ThirdPartyRecord::leaveCommission(text); });
    // From the commission the clerk goes on to the phones (the commission
    // is checked as it is left).
    onEnter(comissao, [telefones] { telefones->setFocus(Qt::TabFocusReason); });
    onLeave(tipo_->lineEdit(), QStringLiteral("150"), [this] {
        // A type picked from the list has a nonzero key and is accepted at once; only free text,
        // with key 0, goes to checkType.
        return tipo_->key() != 0 ? records::Refusal() : ThirdPartyRecord::checkType(session_.db(), tipo_->currentText());
    });
    connect(btnTipo_, &QPushButton::clicked, this, &ThirdPartyWindow::pickType);
    // Both lists are filled before start, so when a record is shown, findText on the form of
    // address and the type rows can already match it.
    run(QStringLiteral("155"), [this] {
        tratamento_->addItems(textos::formasTratamento(session_.db()));
        fillTypes();
    });
    start(keys, key);
}

// Reloads every type row from the database; called at start and again after the type picker
// closes, so new types show.
void ThirdPartyWindow::fillTypes()
{
    tipo_->setRows(entityTypes(session_.db()));
}

void ThirdPartyWindow::applyEnabling()
{
    RecordWindow::applyEnabling();
    for (QWidget* w : entries_)
        w->setEnabled(editable());
    // E-mail needs a mailer as well as an editable record; sendMail checks the mailer again.
    for (QPushButton* b : mailButtons_)
        b->setEnabled(editable() && mailer_);
    // The type button also needs a registry that can open "frmTypes"; without it the button stays
    // disabled even in an editable record.
    btnTipo_->setEnabled(editable() && registry_ && registry_->has(QStringLiteral("frmTipos")));
}

void ThirdPartyWindow::pickType()
{
    // Opens the types list as a picker through the registry, seeded with the type box's name, and
    // refills the types when it ends.
    pickInto(registry_, tipo_, QStringLiteral("frmTipos"), QStringLiteral("150"), [this] { fillTypes(); }, tipo_->name());
}

void ThirdPartyWindow::sendMail(int index)
{
    // Without a mailer nothing happens; index picks one of the three addresses, and the buttons
    // pass 0, 1 or 2.
    if (mailer_)
        lumiro::ui::enviaEmailEndereco(this, session_, *mailer_, emails_[std::size_t(index)]->text(),
                                       MessageKind::Information, MessageKind::Error);
}

ThirdPartyListWindow::ThirdPartyListWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                                           const lumiro::ui::WindowRequest& request, mail::Mailer* mailer)
    : ListWindow(session, FILE_LOCAL::listSetup(session), request.rights, request.parent)
    , registry_(registry)
    , mailer_(mailer)
{
    // Ficheiro and Imprimir both run print, which gets false or true for toPrinter.
    bindPrintCommands(command(FILE_LOCAL::Ficheiro), command(FILE_LOCAL::Imprimir), registry_,
                      [this](bool toPrinter) { print(toPrinter); });
    // As a picker, the list chooses on the name field using the name the picker request carries;
    // otherwise the request is read as windows::Fornecedores.
    if (request.mode == lumiro::ui::pickerMode()) {
        choosePicker(int(ThirdPartyList::Field::Nome), request.argumentsAs<windows::Picker>().nome);
    } else {
        const QString value = request.argumentsAs<windows::Fornecedores>().nome;
        // An empty name leaves the name filter untouched; any other value becomes a "Parte"
        // condition on the name.
        if (!value.isEmpty())
            presetFilter(int(ThirdPartyList::Field::Nome), lists::Condition::Parte, value);
    }
    resize(680, 480);
    // Searched once, after any preset filter, so the first rows already respect it.
    search();
}

void ThirdPartyListWindow::print(bool toPrinter)
{
    // Prints under "Terceiros" from the current search and filter, passing the notes field as the
    // column index.
    openEntityPrint(this, session_, registry_,
                    entityPrintRequest(toPrinter, QStringLiteral("Terceiros"), searched(), filter(),
                                       int(ThirdPartyList::Field::Obs)));
}

lumiro::ui::RecordWindow* ThirdPartyListWindow::createRecord(records::Mode mode, const QStringList&, const QString& key)
{
    // The keys the list passes are ignored: browse keys are re-read from the database, and an
    // insert gets none.
    const QStringList keys = mode == records::Mode::Insert ? QStringList() : ThirdPartyRecord::browseKeys(session_.db());
    return new ThirdPartyWindow(session_, registry_, mode, keys, key, mailer_);
}

} // namespace lumiro::entities::ui
