/*
 * Builds the contact record window and the contact list window. ContactWindow lays out its boxes
 * and binds each to a ContactForm field through boxes(). It ties the name and type to their fields
 * for refusals and checks the name when the box is left. It fills the form-of-address and type
 * combos and then starts on the keys given in Opening. ContactListWindow is a ListWindow set up by
 * contactListSetup and hooks its file and print commands. It can open as a name-filtered picker,
 * or in linking mode where a chosen row is tied to a condominium. It creates the ContactWindow for
 * each record command.
 */
#include "ContactWindows.h"

#include "core/WindowArguments.h"
#include "core/TextProcedures.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MailButton.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Picker.h"
#include "entities/Lookups.h"
#include "entities/ui/EntityWindowParts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::entities::ui {

namespace {

// The list's "Ficheiro" and "Imprimir".
constexpr int kContactsFile = 3;
// Both values are positions in the commandTexts and commandNames lists below, where Inserir is 0
// and Imprimir is 4; reordering those lists moves these commands.
constexpr int kContactsPrint = 4;

// The same key, "Contacto", serves both consulting and rights. searchLocation repeats objectName.
lumiro::ui::ListWindow::Setup contactListSetup(const Session& s)
{
    lumiro::ui::ListWindow::Setup setup;
    setup.objectName = QStringLiteral("frmContactos");
    setup.captionText = txt::Contactos_10558;
    setup.table = &ContactList::table();
    setup.commandTexts = {s.text(txt::Inserir), s.text(txt::Alterar), s.text(txt::Eliminar), s.text(txt::Ficheiro),
                          s.text(txt::Imprimir)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar"),
                          QStringLiteral("Ficheiro"), QStringLiteral("Imprimir")};
    setup.clearEmptiesFilter = true;
    setup.nameColumn = 1;
    setup.consultKey = QStringLiteral("Contacto");
    setup.rightsKey = QStringLiteral("Contacto");
    setup.openLocation = QStringLiteral("frmContactos");
    setup.searchLocation = setup.objectName;
    return setup;
}

} // namespace

// The record is built from opening.condominium before opening is moved into opening_. This order
// holds because base classes are initialised before members.
ContactWindow::ContactWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                             Opening opening, mail::Mailer* mailer, QWidget* parent)
    : RecordFrame(session, mode,
                   {.objectName = QStringLiteral("frmContacto"),
                    .modeCaptions = {txt::InserirContacto, txt::AlterarContacto, txt::EliminarContacto,
                                     txt::ConsultarContacto},
                    .emptyListText = txt::TabelaVazia,
                    .missingText = txt::RegistoInexistente,
                    .escapeCloses = true,
                    .deletionEnding = txt::NaoPodeSerEliminado,
                    .openLocation = QStringLiteral("frmContacto"),
                    .browseLocation = QStringLiteral("frmContacto"),
                    .saveLocation = QStringLiteral("frmContacto"),
                    .removeLocation = QStringLiteral("frmContacto"),
                    .cancelLocation = QStringLiteral("frmContacto")},
                  ContactRecord(session, opening.condominium), parent)
    , registry_(registry)
    , opening_(std::move(opening))
    , mailer_(mailer)
{
    using namespace lumiro::ui;
    tratamento_ = named(new QComboBox(this), QStringLiteral("cbTratamento"));
    QLineEdit* nome = textBox(this, QStringLiteral("txtNomeCont"), 50);
    filtraTexto(nome);
    tipo_ = named(new QComboBox(this), QStringLiteral("cmbTipo"));
    cmdTipo_ = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdTipo"));
    cmdTipo_->setAutoDefault(false);
    QLineEdit* contribuinte = textBox(this, QStringLiteral("txtContribCont"), 20);
    filtraTexto(contribuinte);
    QPlainTextEdit* morada = memoBox(this, QStringLiteral("txtMoradaCont"), 60);
    morada_ = morada;
    QPlainTextEdit* telefones = memoBox(this, QStringLiteral("txtTelCont"), 60);
    QPlainTextEdit* obs = memoBox(this, QStringLiteral("txtObsCont"), 80);
    // Indexed by the loop's i, so the labels follow the order of email, email1 and email2.
    const int emailLabels[] = {txt::Email_10848, txt::Email1, txt::Email2};

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(tipo_, 1);
    typeRow->addWidget(cmdTipo_);
    auto* fields = new QFormLayout;
    fields->addRow(session.text(txt::Tratamento), tratamento_);
    fields->addRow(session.text(txt::Nome), nome);
    fields->addRow(session.text(txt::TipoDeContacto), typeRow);
    fields->addRow(session.text(txt::Contribuinte), contribuinte);
    fields->addRow(session.text(txt::Morada), morada);
    fields->addRow(session.text(txt::Telefones), telefones);
    fields->addRow(session.text(txt::Observacoes_11565), obs);
    // Each @ button captures its own index, so sendMail reads only the box on its row. The labels
    // are trimmed before use.
    for (int i = 0; i < 3; ++i) {
        emails_[std::size_t(i)] = textBox(this, QStringLiteral("txtEmail%1").arg(i), 100);
        auto* button = named(new QPushButton(QStringLiteral("@"), this), QStringLiteral("btnEmail%1").arg(i));
        button->setAutoDefault(false);
        button->setToolTip(session.text(txt::EnviarEMail));
        emailButtons_[std::size_t(i)] = button;
        auto* row = new QHBoxLayout;
        row->addWidget(emails_[std::size_t(i)], 1);
        row->addWidget(button);
        fields->addRow(session.text(emailLabels[i]).trimmed(), row);
        connect(button, &QPushButton::clicked, this, [this, i] { sendMail(i); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addLayout(fields);
    resize(520, 520);

    // findText gives -1 for a form of address that is not among the items, which leaves the combo
    // with no choice.
    boxes().add([this](ContactForm& f) { f.formaTratamento = tratamento_->currentText(); },
               [this](const ContactForm& f) { tratamento_->setCurrentIndex(tratamento_->findText(f.formaTratamento)); });
    boxes().text(nome, &ContactForm::nome);
    // No choice reads as codTipo 0. A key that is not in the list gives -1 from findData, which
    // again leaves no choice.
    boxes().add([this](ContactForm& f) { f.codTipo = tipo_->currentIndex() < 0 ? 0 : tipo_->currentData().toLongLong(); },
               [this](const ContactForm& f) { tipo_->setCurrentIndex(tipo_->findData(qlonglong(f.codTipo))); });
    boxes().text(contribuinte, &ContactForm::nContribuinte);
    boxes().text(morada, &ContactForm::morada);
    boxes().text(telefones, &ContactForm::telefone);
    boxes().text(obs, &ContactForm::obs);
    boxes().text(emails_[0], &ContactForm::email);
    boxes().text(emails_[1], &ContactForm::email1);
    boxes().text(emails_[2], &ContactForm::email2);
    // These are switched together in applyEnabling. The name box and the type combo are not in
    // this list.
    entries_ = {tratamento_, contribuinte, morada, telefones, obs, emails_[0], emails_[1], emails_[2], cmdTipo_};
    bind(ContactField::Nome, nome);
    bind(ContactField::Tipo, tipo_);
    setHomeField(ContactField::Nome);
    // The shown key is passed so that the contact's own stored name is not refused.
    onLeave(nome, QStringLiteral("frmContacto"),
            [this, nome] { return ContactRecord::checkName(session_.db(), nome->text(), shown().codContacto); });
    // Backspace or "." clears the choice of the form-of-address and type
    // combos.
    for (QComboBox* combo : {tratamento_, tipo_})
        lumiro::ui::clearsChoiceOnKeys(combo, {Qt::Key_Backspace, Qt::Key_Period});
    connect(cmdTipo_, &QPushButton::clicked, this, &ContactWindow::pickType);

    // The combos are filled inside run, before start, so the first record shown finds its form of
    // address and type among the items.
    run(QStringLiteral("frmContacto"), [this] {
        tratamento_->addItems(textos::formasTratamento(session_.db()));
        fillTypes();
    });
    start(opening_.browseKeys, opening_.key);
}

void ContactWindow::fillTypes()
{
    // The chosen key is kept across the refill. If that type is gone, findData gives -1 and the
    // combo is left with no choice.
    const std::int64_t chosen = tipo_->currentIndex() < 0 ? 0 : tipo_->currentData().toLongLong();
    tipo_->clear();
    for (const auto& [key, name] : entityTypes(session_.db()))
        tipo_->addItem(name, qlonglong(key));
    tipo_->setCurrentIndex(tipo_->findData(qlonglong(chosen)));
}

void ContactWindow::applyEnabling()
{
    RecordWindow::applyEnabling();
    for (QWidget* w : entries_)
        w->setEnabled(editable());
    for (QPushButton* b : emailButtons_) {
        // Without a mailer the buttons stay off and their tooltip is replaced with the unavailable
        // text.
        b->setEnabled(editable() && mailer_);
        if (!mailer_)
            b->setToolTip(lumiro::ui::WindowRegistry::unavailableText(session_.languageOffset));
    }
    // The type button needs a registry that has "frmTipos".
    cmdTipo_->setEnabled(editable() && registry_ && registry_->has(QStringLiteral("frmTipos")));
}

QWidget* ContactWindow::nextOnEnter(QWidget* from) const
{
    // The type chosen, the clerk goes on to the address.
    return from == tipo_ ? morada_ : nullptr;
}

void ContactWindow::pickType()
{
    if (!registry_)
        return;
    // The picker starts from the combo's current text. Afterwards the combo is refilled, since the
    // types may have changed in the picker, and then the picked key is selected.
    const lumiro::ui::PickerResult chosen = registry_->pick(QStringLiteral("frmTipos"), session_, this, tipo_->currentText().trimmed());
    run(QStringLiteral("frmContacto"), [&] {
        fillTypes();
        if (chosen.chosen())
            tipo_->setCurrentIndex(tipo_->findData(chosen.key.toLongLong()));
    });
    tipo_->setFocus();
}

void ContactWindow::sendMail(int index)
{
    // Without a mailer, the message is shown only for a blank address; otherwise the call just
    // returns.
    const QString address = emails_[std::size_t(index)]->text();
    if (!mailer_) {
        if (address.trimmed().isEmpty())
            inform(txt::PorFavorPreenchaOEMail);
        return;
    }
    lumiro::ui::enviaEmailEndereco(this, session_, *mailer_, address, MessageKind::Information, MessageKind::Warning);
}

ContactListWindow::ContactListWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                                     const lumiro::ui::WindowRequest& request, mail::Mailer* mailer)
    : ListWindow(session, contactListSetup(session), request.rights, request.parent)
    , registry_(registry)
    , mailer_(mailer)
{
    // Both commands print through print, and the flag tells the printer from the screen.
    bindPrintCommands(command(kContactsFile), command(kContactsPrint), registry_,
                      [this](bool toPrinter) { print(toPrinter); });
    // In picker mode the list opens filtered by the name passed in the request's arguments.
    if (request.mode == lumiro::ui::pickerMode())
        choosePicker(int(ContactList::Field::Nome),
                     request.argumentsAs<windows::Picker>().nome);
    if (request.mode == lumiro::ui::linkingMode()) {
        // The condominium is kept trimmed. A row chosen in linking mode goes to link.
        condominium_ = request.argumentsAs<windows::Contactos>().condominio.trimmed();
        linkMode([this](int row) { link(row); });
    }
    resize(680, 480);
    search();
}

void ContactListWindow::print(bool toPrinter)
{
    openEntityPrint(this, session_, registry_,
                    entityPrintRequest(toPrinter, QStringLiteral("Contactos"), searched(), filter(),
                                       int(ContactList::Field::Obs)));
}

void ContactListWindow::link(int row)
{
    lumiro::ui::runAction(this, session_, setup_.objectName, [&] {
        records::Refusal refusal;
        // link fills refusal when the outcome is Missing or Refused, and those two cases show its
        // textId.
        switch (ContactLinks::link(session_, condominium_, grid()->keyAt(row).toLongLong(), &refusal)) {
        case ContactLinks::Outcome::Linked:
            lumiro::ui::mostraMensagem(this, session_, txt::ContactoInseridoNoCondominio, MessageKind::Information);
            break;
        case ContactLinks::Outcome::AlreadyLinked:
            lumiro::ui::mostraMensagem(this, session_, txt::OContactoJaEstaAssociadoA, MessageKind::Warning);
            break;
        case ContactLinks::Outcome::Missing:
        case ContactLinks::Outcome::Refused:
            lumiro::ui::mostraMensagem(this, session_, refusal.textId, MessageKind::Warning);
            break;
        }
    });
    // Focus goes back to the grid after any outcome, so the clerk can link another row.
    grid()->setFocus();
}

lumiro::ui::RecordWindow* ContactListWindow::createRecord(records::Mode mode, const QStringList&, const QString& key)
{
    ContactWindow::Opening opening;
    // Browse keys are loaded only for modes other than insert; an insert opens on an empty list of
    // keys.
    if (mode != records::Mode::Insert)
        opening.browseKeys = ContactList::browseKeys(session_.db());
    opening.key = key;
    return new ContactWindow(session_, registry_, mode, opening, mailer_);
}

} // namespace lumiro::entities::ui
