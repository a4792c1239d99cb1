/*
 * Builds the proxy record window and the proxy list window. The record window lays out treatment,
 * name, address, tax number, phones, two e-mail rows with send buttons and observations, binds
 * each control to a ProxyForm field through boxes(), checks name and tax number when they are
 * left, loads the treatment choices and only then calls start(keys, key). The list window takes
 * its fixed setup from listSetup, routes its two print commands to print, searches at once and, as
 * a picker, narrows to the picked proxy. Each record it opens is a ProxyWindow that shares its
 * mailer.
 */
#include "ProxyWindows.h"

#include "core/WindowArguments.h"
#include "core/ui/ComboValidation.h"
#include "core/TextIds.h"
#include "core/TextProcedures.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MailButton.h"
#include "core/ui/Picker.h"
#include "entities/ui/EntityWindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::entities::ui {

namespace {
namespace FILE_LOCAL {

// One location shared by the record's save, remove and cancel steps.
const QString kLocation = QStringLiteral("405");
// These values equal the zero-based positions of "Ficheiro" and "Imprimir" in the command lists
// below (Inserir 0, Alterar 1, Eliminar 2), so reordering those lists means changing them too.
enum Command { Ficheiro = 3, Imprimir = 4 };

lumiro::ui::ListWindow::Setup listSetup(const Session& s)
{
    lumiro::ui::ListWindow::Setup setup;
    setup.objectName = QStringLiteral("frmProcuradores");
    setup.captionText = txt::Procuradores_11824;
    setup.table = &ProxyList::table();
    // commandTexts and commandNames are parallel: five entries each, in the same order.
    setup.commandTexts = {s.text(txt::Inserir), s.text(txt::Alterar), s.text(txt::Eliminar), s.text(txt::Ficheiro),
                          s.text(txt::Imprimir)};
    setup.commandNames = {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar"),
                          QStringLiteral("Ficheiro"), QStringLiteral("Imprimir")};
    setup.clearEmptiesFilter = true;
    setup.nameColumn = 1;
    setup.consultKey = QStringLiteral("Procurador");
    setup.rightsKey = QStringLiteral("Procurador");
    setup.openLocation = QStringLiteral("ERR0460");
    setup.searchLocation = QStringLiteral("455");
    setup.filterEnter = lumiro::ui::FilterEnter::Nothing;
    return setup;
}

} // namespace FILE_LOCAL
} // namespace

ProxyWindow::ProxyWindow(Session& session, records::Mode mode, const QStringList& keys, const QString& key,
                         mail::Mailer* mailer, QWidget* parent)
    : RecordFrame(session, mode,
                   {.objectName = QStringLiteral("frmProcurador"),
                    .captionText = txt::Procurador,
                    .modeCaptions = {txt::InserirProcurador, txt::AlterarProcurador, txt::EliminarProcurador,
                                     txt::ConsultarProcurador},
                    .firstRowSuffix = QStringLiteral("!"),
                    .emptyListText = txt::TabelaVazia,
                    .missingText = txt::RegistoInexistente,
                    .alterQuestion = txt::ConfirmaAAlteracao,
                    .escapeCloses = true,
                    .deletionSuffix = QStringLiteral(" !"),
                    .openLocation = QStringLiteral("403"),
                    .browseLocation = QStringLiteral("404"),
                    .saveLocation = FILE_LOCAL::kLocation,
                    .removeLocation = FILE_LOCAL::kLocation,
                    .cancelLocation = FILE_LOCAL::kLocation},
                  ProxyRecord(session), parent)
    , mailer_(mailer)
{
    using namespace lumiro::ui;
    tratamento_ = named(new QComboBox(this), QStringLiteral("cbTratamento"));
    // Backspace or a period clears the chosen treatment.
    lumiro::ui::clearsChoiceOnKeys(tratamento_, {Qt::Key_Backspace, Qt::Key_Period});
    QLineEdit* nome = textBox(this, QStringLiteral("txtNome"), 50);
    filtraTexto(nome);
    QPlainTextEdit* morada = memoBox(this, QStringLiteral("txtMorada"), 60);
    QLineEdit* contribuinte = textBox(this, QStringLiteral("txtContribuinte"), 20);
    QPlainTextEdit* telefones = memoBox(this, QStringLiteral("txtTelefones"), 50);
    QPlainTextEdit* obs = memoBox(this, QStringLiteral("txtObs"), 80);
    auto* fields = new QFormLayout;
    fields->addRow(session.text(txt::Tratamento), tratamento_);
    fields->addRow(session.text(txt::Nome), nome);
    fields->addRow(session.text(txt::Morada), morada);
    fields->addRow(session.text(txt::NIF), contribuinte);
    fields->addRow(session.text(txt::Telefones), telefones);
    // labels, names and buttons are parallel arrays indexed by i, so row i's button always mails
    // emails_[i].
    const int labels[] = {txt::Email1, txt::Email2};
    const char* names[] = {"txtEmail", "txtEmail1"};
    const char* buttons[] = {"btnMail01", "btnMail02"};
    for (int i = 0; i < 2; ++i) {
        emails_[std::size_t(i)] = textBox(this, QString::fromLatin1(names[i]), 100);
        auto* b = named(new QPushButton(QStringLiteral("@"), this), QString::fromLatin1(buttons[i]));
        b->setAutoDefault(false);
        b->setToolTip(session.text(txt::EnviarEMail));
        mailButtons_[std::size_t(i)] = b;
        auto* row = new QHBoxLayout;
        row->addWidget(emails_[std::size_t(i)], 1);
        row->addWidget(b);
        fields->addRow(session.text(labels[i]), row);
        // i is captured by value, so each button sends to its own row's address.
        connect(b, &QPushButton::clicked, this, [this, i] { sendMail(i); });
    }
    fields->addRow(session.text(txt::Observacoes_11087), obs);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addLayout(fields);
    resize(520, 480);

    // The treatment is stored and shown as text; a stored treatment not among the combo's items
    // makes findText return -1, which clears the selection.
    boxes().add([this](ProxyForm& f) { f.formaTratamento = tratamento_->currentText(); },
               [this](const ProxyForm& f) { tratamento_->setCurrentIndex(tratamento_->findText(f.formaTratamento)); });
    bind(ProxyField::Nome, boxes().text(nome, &ProxyForm::nome));
    boxes().text(morada, &ProxyForm::morada);
    bind(ProxyField::Contribuinte, boxes().text(contribuinte, &ProxyForm::nContribuinte));
    boxes().text(telefones, &ProxyForm::telefones);
    boxes().text(emails_[0], &ProxyForm::email);
    boxes().text(emails_[1], &ProxyForm::email1);
    boxes().text(obs, &ProxyForm::obs);
    // Name, tax number and treatment are not listed here, so applyEnabling does not switch them.
    entries_ = {morada, telefones, emails_[0], emails_[1], obs};
    setHomeField(ProxyField::Nome);
    // The shown proxy's code goes to each check together with the typed text.
    onLeave(nome, QStringLiteral("409"),
            [this, nome] { return ProxyRecord::checkName(session_.db(), nome->text(), shown().codProcurador); });
    onLeave(contribuinte, QStringLiteral("407"), [this, contribuinte] {
        return ProxyRecord::checkTaxNumber(session_.db(), contribuinte->text(), shown().codProcurador);
    });
    // The treatments are added before start(keys, key), so the first record shown can find its
    // treatment in the combo.
    run(QStringLiteral("403"), [this] { tratamento_->addItems(textos::formasTratamento(session_.db())); });
    start(keys, key);
}

void ProxyWindow::applyEnabling()
{
    // The base enabling runs first; the entries then follow editable().
    RecordWindow::applyEnabling();
    for (QWidget* w : entries_)
        w->setEnabled(editable());
    // A mail button needs both an editable record and a mailer; with no mailer it stays disabled.
    for (QPushButton* b : mailButtons_)
        b->setEnabled(editable() && mailer_);
}

void ProxyWindow::sendMail(int index)
{
    // Without a mailer nothing is sent; otherwise the address currently in box `index` is used.
    if (mailer_)
        lumiro::ui::enviaEmailEndereco(this, session_, *mailer_, emails_[std::size_t(index)]->text(),
                                       MessageKind::Information, MessageKind::Error);
}

ProxyListWindow::ProxyListWindow(Session& session, lumiro::ui::WindowRegistry* registry,
                                 const lumiro::ui::WindowRequest& request, mail::Mailer* mailer)
    : ListWindow(session, FILE_LOCAL::listSetup(session), request.rights, request.parent)
    , registry_(registry)
    , mailer_(mailer)
{
    // Both commands end in print(toPrinter); bindPrintCommands decides which one passes true.
    bindPrintCommands(command(FILE_LOCAL::Ficheiro), command(FILE_LOCAL::Imprimir), registry_,
                      [this](bool toPrinter) { print(toPrinter); });
    resize(680, 480);
    // The first search carries no preset filter; a second one runs only when a picked proxy is
    // found.
    search();
    if (request.mode == lumiro::ui::pickerMode()) {
        choosePicker(int(ProxyList::Field::Nome), QString());
        // The payer's proxy alone, when the list holds it; else every proxy.
        const QString proxy = request.argumentsAs<windows::Picker>().nome.trimmed();
        bool held = false;
        // An empty name skips the query, leaving held false. Example: a picked name "  Silva "
        // trims to "Silva"; if the list holds it, the name filter is set to equal "Silva" and the
        // search is repeated, otherwise every proxy stays listed.
        lumiro::ui::runAction(this, session_, QStringLiteral("455"),
                              [&] { held = !proxy.isEmpty() && ProxyList::holds(session_.db(), proxy); });
        if (held) {
            presetFilter(int(ProxyList::Field::Nome), lists::Condition::Equal, proxy);
            search();
        }
    }
}

void ProxyListWindow::print(bool toPrinter)
{
    // The print uses the list's current search and filter, so it matches what the list shows.
    openEntityPrint(this, session_, registry_,
                    entityPrintRequest(toPrinter, QStringLiteral("Procuradores"), searched(), filter(),
                                       int(ProxyList::Field::Obs)));
}

lumiro::ui::RecordWindow* ProxyListWindow::createRecord(records::Mode mode, const QStringList& keys, const QString& key)
{
    // The record gets no parent and shares this list's mailer, which decides whether its mail
    // buttons can be enabled.
    return new ProxyWindow(session_, mode, keys, key, mailer_);
}

} // namespace lumiro::entities::ui
