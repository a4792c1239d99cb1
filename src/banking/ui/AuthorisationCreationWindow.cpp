/*
 * Runs the creation of direct debit authorisations in two dialogs that share one vector of
 * `ProposedAdc`. `carrega` loads the banks and then the proposals built from them, with one
 * checkable tree row per proposal. Ticking a row sets its `marcado`. A double click opens
 * `PayerDataDialog` on the same vector, by reference. That dialog changes a number through
 * `AuthorisationCreation::mudaNumero` and calls back `mostraLinha` to repaint the row.
 * `gravaAutorizacoes` writes the rows through `AuthorisationCreation::grava` and, on success,
 * locks the list against further ticks and edits.
 */
#include "AuthorisationCreationWindow.h"

#include "banking/Adc.h"
#include "banking/ui/BankBoxes.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/Leaving.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Toolbars.h"

#include <QAction>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumiro::banking::ui {

namespace {

// The list's columns: the tick, then the row's five texts.
enum CreationColumn { ColMarca, ColNome, ColNib, ColBanco, ColNumero, ColNormalizado };

// An unticked row is painted grey.
const QColor kGrey(192, 192, 192);

// A 21-digit NIB as bank, branch, account and check digits.
QString nibShown(const QString& nib)
{
    // A NIB of any other length is shown as is after one space. For example,
    // "000712345678901234567" is shown as " 0007 1234 56789012345 67".
    if (nib.size() != 21)
        return QLatin1Char(' ') + nib;
    return QLatin1Char(' ') + nib.left(4) + QLatin1Char(' ') + nib.mid(4, 4) + QLatin1Char(' ') + nib.mid(8, 11) +
           QLatin1Char(' ') + nib.mid(19, 2);
}

} // namespace

// --- SDD_DadosPagador --------------------------------------------------------

PayerDataDialog::PayerDataDialog(Session& session, std::vector<ProposedAdc>& rows, const QString& idCredor,
                                 int indice, std::function<void(int)> changed, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , rows_(rows)
    , idCredor_(idCredor)
    , changed_(std::move(changed))
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    setObjectName(QStringLiteral("SDD_DadosPagador"));
    setWindowTitle(t(txt::DadosDoPagadorSistemaDeDebitos));

    auto* bar = named(new QToolBar(this), QStringLiteral("Toolbar1"));
    const std::vector<QAction*> nav = addCommands(bar, {QStringLiteral("|<"), QStringLiteral("<"), QStringLiteral(">"),
                                                        QStringLiteral(">|")},
                                                  {QStringLiteral("Primeiro"), QStringLiteral("Anterior"),
                                                   QStringLiteral("Seguinte"), QStringLiteral("Ultimo")});
    // Each action hands its own position to `navega`, and `navigationTarget` turns that into the
    // row to show.
    for (int i = 0; i < 4; ++i) {
        navigation_[std::size_t(i)] = nav[std::size_t(i)];
        connect(nav[std::size_t(i)], &QAction::triggered, this, [this, i] { navega(i); });
    }
    nome_ = named(new QLabel(this), QStringLiteral("LabelNome"));
    nib_ = named(new QLabel(this), QStringLiteral("LabelNIB"));
    banco_ = named(new QLabel(this), QStringLiteral("LabelBanco"));
    autorizacao_ = digitsBox(this, QStringLiteral("txtAutorizacao"), adc::kDigitosNumero);
    normalizada_ = named(new QLabel(this), QStringLiteral("LabelADCNormalizada"));
    // `setAutoDefault(false)` keeps the button from becoming the dialog's default, so Enter in the
    // number box does not press OK.
    auto* ok = named(new QPushButton(QStringLiteral("&") + t(txt::Ok), this), QStringLiteral("btnExit"));
    ok->setAutoDefault(false);

    auto* fields = new QFormLayout;
    fields->addRow(t(txt::Nome), nome_);
    fields->addRow(t(txt::NIB), nib_);
    fields->addRow(t(txt::Banco), banco_);
    fields->addRow(t(txt::Autorizacao), autorizacao_);
    fields->addRow(t(txt::ADCNormalizada), normalizada_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The leave check always lets the focus go. On a refusal, `validaNumero` has already warned,
    // restored the stored number and pulled the focus back itself.
    lumiro::ui::onLeave(autorizacao_, [this] {
        validaNumero();
        return true;
    });
    // `textEdited` fires only on user typing, not on `setText`, so a row shown by `mostra` does
    // not count as edited.
    connect(autorizacao_, &QLineEdit::textEdited, this, [this] { editado_ = true; });
    connect(ok, &QPushButton::clicked, this, [this] {
        // OK closes the dialog only after a pending edit has been accepted.
        if (validaNumero())
            accept();
    });
    mostra(indice);
}

void PayerDataDialog::mostra(int indice)
{
    // With no rows, the labels stay blank and `indice_` stays at 1.
    if (rows_.empty())
        return;
    const int last = int(rows_.size());
    // The index is 1-based and clamped; with 5 rows, 0 shows row 1 and 9 shows row 5.
    indice_ = std::clamp(indice, 1, last);
    const ProposedAdc& r = rows_[std::size_t(indice_ - 1)];
    nome_->setText(QLatin1Char(' ') + r.nome);
    nib_->setText(nibShown(r.nib));
    banco_->setText(QLatin1Char(' ') + r.sigla);
    autorizacao_->setText(r.numero);
    normalizada_->setText(QLatin1Char(' ') + r.normalizado);
    navigation_[Anterior]->setEnabled(indice_ > 1);
    navigation_[Seguinte]->setEnabled(indice_ < last);
    // Showing a row starts it unedited, so moving through the rows never changes a number.
    editado_ = false;
}

void PayerDataDialog::navega(int command)
{
    // A pending edit must pass before the dialog moves, so a refused number is never silently left
    // behind.
    if (!validaNumero())
        return;
    mostra(navigationTarget(command, indice_, int(rows_.size())));
}

bool PayerDataDialog::validaNumero()
{
    if (rows_.empty() || !editado_)
        return true;
    ProposedAdc& r = rows_[std::size_t(indice_ - 1)];
    // A nonzero result is the id of the refusal text. Either way, the box is reset to whatever
    // number the row now holds.
    if (const int refusal = AuthorisationCreation::mudaNumero(r, autorizacao_->text(), idCredor_)) {
        lumiro::ui::mostraMensagem(this, session_, refusal, MessageKind::Warning);
        autorizacao_->setText(r.numero);
        autorizacao_->setFocus();
        return false;
    }
    autorizacao_->setText(r.numero);
    normalizada_->setText(QLatin1Char(' ') + r.normalizado);
    editado_ = false;
    // The callback gets the 0-based index, which is one less than the dialog's own `indice_`.
    if (changed_)
        changed_(indice_ - 1);
    return true;
}

void PayerDataDialog::keyReleaseEvent(QKeyEvent* event)
{
    // Navigation keys act only outside the number box, so inside it they keep their usual editing
    // behaviour. A key with no command gives a negative value and is passed on.
    if (focusWidget() != autorizacao_) {
        if (const int command = navigationOfKey(event->key()); command >= 0) {
            navega(command);
            return;
        }
    }
    QDialog::keyReleaseEvent(event);
}

// --- SDD_CriacaoADCs ---------------------------------------------------------

AuthorisationCreationWindow::AuthorisationCreationWindow(Session& session, const QString& condominio,
                                                         const QString& idCredor, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , condominio_(condominio.trimmed())
    , idCredor_(idCredor.trimmed())
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    setObjectName(QStringLiteral("SDD_CriacaoADCs"));
    setWindowTitle(t(txt::CriacaoDeAutorizacoesDeDebito));

    list_ = named(new QTreeWidget(this), QStringLiteral("lvADCs"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({QString(), t(txt::Condomino), t(txt::NIBDoCondomino), t(txt::Banco), t(txt::Autorizacao),
                            t(txt::ADCNormalizada)});
    auto* modelo = named(new QPushButton(t(txt::GerarFicheirosDeAutorizacaoParaEnviar), this),
                         QStringLiteral("btnModeloADC"));
    auto* ean = named(new QPushButton(t(txt::GerarFicheiroDeADCSNormalizadasEAN), this), QStringLiteral("btnEAN"));
    for (QPushButton* b : {modelo, ean})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(modelo);
    buttons->addWidget(ean);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(820, 420);

    // Only the tick column counts. Changes made by the code run with signals blocked and do not
    // reach `marcaLinha`.
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == ColMarca)
            marcaLinha(item);
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { editaLinha(list_->indexOfTopLevelItem(item)); });
    connect(modelo, &QPushButton::clicked, this, &AuthorisationCreationWindow::gravaAutorizacoes);
    // The summary text that comes back is discarded here.
    connect(ean, &QPushButton::clicked, this, [this] { resumoBancos(); });
}

bool AuthorisationCreationWindow::carrega()
{
    // The banks are read first because the proposals are built from `bancos_`. Either failure is
    // reported and stops the load.
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("SDD_CriacaoADCs.GetBancos"),
                               [this] { bancos_ = AuthorisationCreation::bancos(session_.db()); }))
        return false;
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("SDD_CriacaoADCs.GetDadosDevedores"), [this] {
            rows_ = AuthorisationCreation::propostas(session_.db(), condominio_, idCredor_, bancos_);
        }))
        return false;
    // Blocking the tree's signals keeps item creation and check states from firing `itemChanged`.
    const QSignalBlocker block(list_);
    list_->clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        auto* item = new QTreeWidgetItem(list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Each row's 1-based position is kept under `UserRole` in the tick column.
        item->setData(ColMarca, Qt::UserRole, int(i) + 1);
        mostraLinha(int(i));
    }
    for (int c = ColNome; c <= ColNormalizado; ++c)
        list_->resizeColumnToContents(c);
    return true;
}

void AuthorisationCreationWindow::mostraLinha(int row)
{
    QTreeWidgetItem* item = list_->topLevelItem(row);
    if (!item)
        return;
    // `mostraLinha` is also called from inside `itemChanged` and from the dialog's callback.
    // Without the blocker, `setCheckState` would fire `itemChanged` again.
    const QSignalBlocker block(list_);
    const ProposedAdc& r = rows_[std::size_t(row)];
    item->setCheckState(ColMarca, r.marcado ? Qt::Checked : Qt::Unchecked);
    item->setText(ColNome, r.nome);
    item->setData(ColNome, Qt::UserRole, QVariant::fromValue(r.codPagador));
    item->setToolTip(ColNome, session_.text(txt::Condomino));
    item->setText(ColNib, r.nib);
    item->setToolTip(ColNib, session_.text(txt::NIBDoCondomino));
    item->setText(ColBanco, r.sigla);
    // The bank's tooltip is its full name only when the row has a bank (`banco >= 0`); otherwise
    // it falls back to the generic bank text.
    item->setToolTip(ColBanco, r.banco >= 0 ? r.nomeBanco : session_.text(txt::Banco));
    item->setText(ColNumero, r.numero);
    item->setToolTip(ColNumero, session_.text(txt::NDaAutorizacao));
    item->setText(ColNormalizado, r.normalizado);
    item->setToolTip(ColNormalizado, session_.text(txt::ADCNormalizada));
    // Every text column of an unticked row is painted grey, and a ticked one black.
    for (int c = ColNome; c <= ColNormalizado; ++c)
        item->setForeground(c, r.marcado ? QBrush(Qt::black) : QBrush(kGrey));
}

void AuthorisationCreationWindow::marcaLinha(QTreeWidgetItem* item)
{
    const int row = list_->indexOfTopLevelItem(item);
    if (row < 0 || row >= int(rows_.size()))
        return;
    // The tree's check state becomes the row's `marcado`, and then the row is repainted in its new
    // colour.
    rows_[std::size_t(row)].marcado = item->checkState(ColMarca) == Qt::Checked;
    mostraLinha(row);
}

void AuthorisationCreationWindow::editaLinha(int row)
{
    // A locked list, an out-of-range row or an unticked row opens nothing.
    if (bloqueada_ || row < 0 || row >= int(rows_.size()) || !rows_[std::size_t(row)].marcado)
        return;
    // The dialog receives the 1-based position. Its callback repaints each row whose number it
    // changes.
    PayerDataDialog editor(session_, rows_, idCredor_, row + 1, [this](int changed) { mostraLinha(changed); }, this);
    editor.exec();
}

void AuthorisationCreationWindow::gravaAutorizacoes()
{
    if (bloqueada_)
        return;
    CreationOutcome outcome;
    // A failure rolls every row back and is reported; the list stays open.
    if (!lumiro::ui::runAction(this, session_, QStringLiteral("SDD_CriacaoADCs.GravarAutorizacoes"), [&] {
            outcome = AuthorisationCreation::grava(session_, condominio_, rows_);
        }))
        return;
    // A successful write locks the list and takes the checkbox flag off every item, so ticks can
    // no longer change. `editaLinha` also refuses from then on.
    if (outcome.ok) {
        bloqueada_ = true;
        for (int i = 0; i < list_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list_->topLevelItem(i);
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        }
    }
    // The outcome's message is shown whether the write succeeded or was refused, with the
    // outcome's own message kind.
    lumiro::ui::mostraMensagem(this, outcome.message, outcome.kind, session_.languageOffset);
}

QString AuthorisationCreationWindow::resumoBancos() const
{
    // The summary is all there is: no file follows from it.
    return AuthorisationCreation::resumoBancos(bancos_, rows_);
}

} // namespace lumiro::banking::ui
