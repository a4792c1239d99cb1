/*
 * Builds the assembly record window on RecordFrame: three date-time boxes, the place, the ordinary
 * or extraordinary choice, four text pages in a tab widget, the attached-document row and the
 * agenda checkbox. Each box is tied to an AssemblyForm member by a read/write pair in boxes() and
 * to an AssemblyField by bind, with the tab page for the text pages. The attachment path lives in
 * the read-only ficheiro_. Choosing, detaching and loading a record all go through setAttachment,
 * which also redraws the document button. Validation runs after confirmation, and afterSave may
 * open the agenda before closing.
 */
#include "AssemblyWindow.h"

#include "correspondence/ui/DateTimeBox.h"
#include "core/TextIds.h"
#include "core/ui/Desktop.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Leaving.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace lumiro::correspondence::ui {

namespace {
namespace FILE_LOCAL {
// The pages of "mTab".
enum Page { OrdemTrabalhos = 0, TextoFinal, Deliberacoes, Observacoes };
} // namespace FILE_LOCAL
} // namespace

AssemblyWindow::AssemblyWindow(Session& session, lumiro::ui::WindowRegistry* registry, records::Mode mode,
                               const windows::Assembleia& opening, QWidget* parent)
    : RecordFrame(session, mode,
                  {.objectName = windows::Assembleia::name(),
                   .captionText = txt::Assembleia,
                   .modeCaptions = {txt::InserirAssembleia, txt::AlterarAssembleia, txt::EliminarAssembleia,
                                    txt::ConsultarAssembleia},
                   .shape = Shape::Toolbar,
                   .browsing = false,
                   .emptyListText = txt::TabelaVazia,
                   .alterQuestion = txt::ConfirmaAAlteracaoDaAssembleia,
                   .openLocation = QStringLiteral("1402"),
                   .browseLocation = QStringLiteral("1402"),
                   .saveLocation = QStringLiteral("1412"),
                   .removeLocation = QStringLiteral("1412"),
                   .cancelLocation = QStringLiteral("1412")},
                  AssemblyRecord(session, opening.condominio.trimmed(), opening.morada), parent)
    , registry_(registry)
    , condominium_(opening.condominio.trimmed())
{
    using lumiro::ui::named;
    auto* data = new DateTimeBox(QStringLiteral("dtAssembleia"), false, this);
    auto* alternativa = new DateTimeBox(QStringLiteral("dtAlternativa"), true, this);
    auto* fim = new DateTimeBox(QStringLiteral("dtFim"), true, this);
    QLineEdit* morada = lumiro::ui::textBox(this, QStringLiteral("txtMoradaAssembleia"), 0);
    auto* kind = new QGroupBox(this);
    // Both radio buttons share the kind group box, so checking one unchecks the other.
    auto* extraordinaria = named(new QRadioButton(session.text(txt::Extraordinaria), kind),
                                 QStringLiteral("optExtraordinaria0"));
    auto* ordinaria = named(new QRadioButton(session.text(txt::Ordinaria), kind), QStringLiteral("optExtraordinaria1"));
    auto* kl = new QHBoxLayout(kind);
    kl->addWidget(extraordinaria);
    kl->addWidget(ordinaria);
    kl->addStretch(1);

    auto* tabs = named(new QTabWidget(this), QStringLiteral("mTab"));
    // Each call adds the next tab, so the four calls below give indices 0 to 3, matching
    // FILE_LOCAL::Page used when binding the pages.
    auto page = [&](int caption, const char* name) {
        QPlainTextEdit* box = lumiro::ui::memoBox(tabs, QString::fromLatin1(name));
        tabs->addTab(box, session.text(caption));
        return box;
    };
    QPlainTextEdit* assunto = page(txt::OrdemDeTrabalhos, "txtAssunto");
    QPlainTextEdit* textoFinal = page(txt::TextoFinalDaConvocatoria, "txtFinal");
    QPlainTextEdit* deliberacoes = page(txt::Deliberacoes, "txtDeliberacoes");
    QPlainTextEdit* obs = page(txt::Observacoes_11565, "txtObsAssembleia");
    setTabs(tabs);
    // Tab goes from page to page: agenda, closing text, deliberations,
    // notes, then the document.
    pages_ = {assunto, textoFinal, deliberacoes, obs};
    // Makes Tab leave a page instead of typing a tab character; nextOnTab then picks the widget
    // that follows.
    for (QPlainTextEdit* box : pages_)
        box->setTabChangesFocus(true);

    ficheiro_ = lumiro::ui::textBox(this, QStringLiteral("txtFicheiro"), 0);
    // Read-only, so the path changes only through setAttachment.
    ficheiro_->setReadOnly(true);
    documento_ = named(new QToolButton(this), QStringLiteral("OLE1"));
    documento_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    documento_->setAutoRaise(true);
    documento_->setFocusPolicy(Qt::StrongFocus);
    // Lets eventFilter catch Backspace on the document button.
    documento_->installEventFilter(this);
    escolher_ = named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("cmdFicheiro"));
    escolher_->setAutoDefault(false);
    desanexar_ = named(new QPushButton(session.text(txt::Desanexar), this), QStringLiteral("btnDesanexar"));
    desanexar_->setAutoDefault(false);
    agendar_ = named(new QCheckBox(session.text(txt::AgendarAssembleia), this), QStringLiteral("chkAgendar"));
    // Enter moves on from the document and its buttons as from any box:
    // they open, choose and detach on a click (or Space) only.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{documento_, escolher_, desanexar_})
        lumiro::ui::enterMovesPast(b);

    auto* fields = new QFormLayout;
    fields->addRow(session.text(txt::DataEHora), data);
    fields->addRow(session.text(txt::Alternativa), alternativa);
    fields->addRow(session.text(txt::DataDeFim_12379), fim);
    fields->addRow(session.text(txt::Local), morada);
    fields->addRow(kind);
    auto* attachment = new QHBoxLayout;
    attachment->addWidget(ficheiro_, 1);
    attachment->addWidget(escolher_);
    attachment->addWidget(desanexar_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(tabs, 1);
    auto* documentRows = new QFormLayout;
    documentRows->addRow(session.text(txt::DocumentoAnexo), attachment);
    documentRows->addRow(QString(), documento_);
    layout->addLayout(documentRows);
    layout->addWidget(agendar_);
    layout->addLayout(commandRow());
    resize(620, 560);

    // Registers a pair that copies a QDateTime between the box and the given form member in either
    // direction. It returns the box so the result can go straight to bind.
    const auto moment = [this](DateTimeBox* box, QDateTime AssemblyForm::* m) {
        boxes().add([box, m](AssemblyForm& f) { f.*m = box->dateTime(); },
                    [box, m](const AssemblyForm& f) { box->setDateTime(f.*m); });
        return box;
    };
    bind(AssemblyField::Data, moment(data, &AssemblyForm::data));
    bind(AssemblyField::Alternativa, moment(alternativa, &AssemblyForm::alternativa));
    bind(AssemblyField::Fim, moment(fim, &AssemblyForm::fim));
    bind(AssemblyField::Morada, boxes().text(morada, &AssemblyForm::morada));
    bind(AssemblyField::Assunto, boxes().text(assunto, &AssemblyForm::assunto), FILE_LOCAL::OrdemTrabalhos);
    bind(AssemblyField::TextoFinal, boxes().text(textoFinal, &AssemblyForm::textoFinal), FILE_LOCAL::TextoFinal);
    bind(AssemblyField::Deliberacoes, boxes().text(deliberacoes, &AssemblyForm::deliberacoes), FILE_LOCAL::Deliberacoes);
    bind(AssemblyField::Obs, boxes().text(obs, &AssemblyForm::obs), FILE_LOCAL::Observacoes);
    // Reading stores whether "extraordinaria" is checked; writing checks one of the two buttons,
    // and the shared group clears the other.
    boxes().add([extraordinaria](AssemblyForm& f) { f.extraordinaria = extraordinaria->isChecked(); },
                [extraordinaria, ordinaria](const AssemblyForm& f) {
                    (f.extraordinaria ? extraordinaria : ordinaria)->setChecked(true);
                });
    // Writing goes through setAttachment so a loaded record's file also updates the icon, name and
    // tooltip.
    boxes().add([this](AssemblyForm& f) { f.ficheiro = ficheiro_->text(); },
                [this](const AssemblyForm& f) { setAttachment(f.ficheiro); });
    bind(AssemblyField::Ficheiro, ficheiro_);
    // Kept so applyEnabling can enable or disable the whole choice at once.
    kind_ = kind;
    setHomeField(AssemblyField::Morada);

    connect(escolher_, &QPushButton::clicked, this, [this] { run(QStringLiteral("1412"), [this] { chooseAttachment(); }); });
    connect(desanexar_, &QPushButton::clicked, this, [this] { run(QStringLiteral("1412"), [this] { detach(); }); });
    connect(documento_, &QToolButton::clicked, this, &AssemblyWindow::openAttachment);

    // The task can be proposed only while the agenda's window exists.
    agendar_->setVisible(mode == records::Mode::Insert);
    // Enabled only when a registry exists and has the agenda window. afterSave tests isEnabled, so
    // it never uses a null registry_.
    agendar_->setEnabled(registry_ && registry_->has(windows::Agenda::name()));
    // Insert mode starts with no keys; the other modes get the condominium's assembly keys and the
    // opening code. This runs last, after every box is bound.
    start(mode == records::Mode::Insert ? QStringList() : AssemblyRecord::keys(session.db(), condominium_),
          opening.codAssembleia);
}

QString AssemblyWindow::attachment() const
{
    return ficheiro_->text();
}

void AssemblyWindow::setAttachment(const QString& path)
{
    ficheiro_->setText(path.trimmed());
    // The document is shown by its file's icon and name while the file is
    // there; the path stays as the record holds it either way.
    if (path.trimmed().isEmpty() || AssemblyRecord::attachmentMissing(path)) {
        documento_->setIcon(QIcon());
        documento_->setText(QString());
        documento_->setToolTip(QString());
        return;
    }
    const QFileInfo file(path.trimmed());
    // The icon comes from the platform's icon for that file type.
    documento_->setIcon(QFileIconProvider().icon(file));
    documento_->setText(file.fileName());
    documento_->setToolTip(file.absoluteFilePath());
}

void AssemblyWindow::showing(const AssemblyForm& form)
{
    // Only a stored assembly (code not 0) whose file is gone gets the warning, shown when the
    // record is displayed.
    if (form.codAssembleia != 0 && AssemblyRecord::attachmentMissing(form.ficheiro))
        warn(txt::NaoEncontraOFicheiroAssociadoA);
}

void AssemblyWindow::applyEnabling()
{
    RecordFrame::applyEnabling();
    kind_->setEnabled(editable());
    // The chooser is hidden outside editing, while Desanexar is only disabled.
    escolher_->setVisible(editable());
    desanexar_->setEnabled(editable());
}

void AssemblyWindow::chooseAttachment()
{
    // chooseAttachment is public, so it checks editing itself even though its button is hidden.
    if (!editable())
        return;
    QFileDialog dialog(this, session_.text(txt::ProcurarFicheiro));
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QString chosen = ficheiro_->text().trimmed();
    // The dialog opens in the folder of the current file, when there is one.
    if (!chosen.isEmpty())
        dialog.setDirectory(QFileInfo(chosen).absolutePath());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // value(0) gives an empty path if nothing is selected, which would detach the document.
    setAttachment(dialog.selectedFiles().value(0));
}

void AssemblyWindow::detach()
{
    if (!editable())
        return;
    setAttachment(QString());
}

void AssemblyWindow::openAttachment()
{
    const QString path = ficheiro_->text().trimmed();
    // An empty path opens nothing silently; a missing file gets a warning instead of an open
    // attempt.
    if (path.isEmpty())
        return;
    if (AssemblyRecord::attachmentMissing(path)) {
        warn(txt::NaoEncontraOFicheiroAssociadoA);
        return;
    }
    lumiro::ui::abreFicheiro(this, path);
}

QWidget* AssemblyWindow::nextOnTab(QWidget* from) const
{
    // From one page, Tab goes to the next page, and from the last page to the file box. Any widget
    // that is not a page gets nullptr.
    const auto page = std::find(pages_.begin(), pages_.end(), from);
    if (page == pages_.end())
        return nullptr;
    return std::next(page) == pages_.end() ? static_cast<QWidget*>(ficheiro_) : *std::next(page);
}

bool AssemblyWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Backspace on the document detaches it through run, and the key is consumed. Every other
    // event goes on to RecordFrame.
    if (watched == documento_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        run(QStringLiteral("1413"), [this] { detach(); });
        return true;
    }
    return RecordFrame::eventFilter(watched, event);
}

bool AssemblyWindow::asksAfterConfirming()
{
    // Validates the current form only after the user has confirmed; the result is the opposite of
    // what refuse returns for that validation.
    return !refuse(AssemblyRecord::validate(form()));
}

void AssemblyWindow::afterSave(const records::Result& result)
{
    (void)result;
    // The assembly is committed: whatever happens in the agenda, it stays.
    if (mode() == records::Mode::Insert && agendar_->isChecked() && agendar_->isEnabled())
        registry_->openModal(windows::Agenda::name(),
                             {&session_, this, QString(), AssemblyRecord::agendaTask(condominium_, form()), std::nullopt});
    // The window closes after every save, whether or not the agenda was opened.
    close();
}

} // namespace lumiro::correspondence::ui
