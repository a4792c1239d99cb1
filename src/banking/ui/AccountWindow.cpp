/*
 * Builds the account record window on `RecordFrame<AccountRecord>`. The constructor creates and
 * lays out the boxes and binds each one to an `AccountForm` member under an `AccountField`. It
 * sets leave checks on the account type and the opening date, fills the type list, and finally
 * starts on the opener's browse keys and key. The `Opening` condominium is handed to
 * `AccountRecord` and, with the mode, decides whether the delete command reads as unlinking.
 * `checkRemove` refuses removal up front when the delete right is missing.
 */
#include "AccountWindow.h"

#include "core/Dates.h"
#include "core/Formats.h"
#include "core/Rights.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/ui/Leaving.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MaskedBox.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace lumiro::banking::ui {

// The third mode caption belongs to deleting. It reads as unlinking whenever a condominium was
// passed in, whatever the mode.
AccountWindow::AccountWindow(Session& session, records::Mode mode, Opening opening, QWidget* parent)
    : RecordFrame(session, mode,
                   {.objectName = QStringLiteral("frmConta"),
                    .captionText = txt::ContaBancaria,
                    .modeCaptions = {txt::InserirConta, txt::AlterarConta,
                                     opening.condominio.isEmpty() ? txt::EliminarConta : txt::DesassociarConta,
                                     txt::ConsultarConta},
                    .emptyListText = txt::TabelaVazia,
                    .missingText = txt::RegistoInexistente,
                    .openLocation = QStringLiteral("1006"),
                    .browseLocation = QStringLiteral("1009"),
                    .saveLocation = QStringLiteral("1010"),
                    .removeLocation = QStringLiteral("1010"),
                    .cancelLocation = QStringLiteral("1010")},
                  AccountRecord(session, opening.condominio), parent)
    , opening_(std::move(opening))
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    QLineEdit* codigo = shownBox(this, QStringLiteral("txtCodigo"));
    QLineEdit* banco = textBox(this, QStringLiteral("txtBanco"), 30);
    QLineEdit* conta = textBox(this, QStringLiteral("mkbConta"), 20);
    QLineEdit* nib = textBox(this, QStringLiteral("mkbNib"), 22);
    // The type box can be typed in, but `NoInsert` keeps typed text out of the item list. A typed
    // name is only checked when the box is left.
    tipo_ = named(new QComboBox(this), QStringLiteral("cmbTipoConta"));
    tipo_->setEditable(true);
    tipo_->setInsertPolicy(QComboBox::NoInsert);
    QLineEdit* titular = textBox(this, QStringLiteral("txtTitular"), 30);
    auto* abertura = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("mkbDtAbertura"));
    QLineEdit* agencia = textBox(this, QStringLiteral("txtAgencia"), 30);
    QLineEdit* gestor = textBox(this, QStringLiteral("txtGestor"), 50);
    QLineEdit* morada = textBox(this, QStringLiteral("txtMorada"), 50);
    QLineEdit* telefones = textBox(this, QStringLiteral("txtTelefones"), 150);
    QPlainTextEdit* obs = memoBox(this, QStringLiteral("txtObs"), 80);
    // Only these six free-text boxes get the text filter. The number, NIB, date and notes boxes
    // are left as they are.
    for (QLineEdit* b : {banco, titular, agencia, gestor, morada, telefones})
        filtraTexto(b);

    auto* fields = new QFormLayout;
    fields->addRow(t(txt::Codigo_10403), codigo);
    fields->addRow(t(txt::Banco), banco);
    fields->addRow(t(txt::Numero), conta);
    fields->addRow(t(txt::NIB), nib);
    fields->addRow(t(txt::TipoDeConta), tipo_);
    fields->addRow(t(txt::Titular), titular);
    fields->addRow(t(txt::DataDeAbertura), abertura);
    auto* branch = named(new QGroupBox(t(txt::Agencia), this), QStringLiteral("fraAgencia"));
    auto* bl = new QFormLayout(branch);
    bl->addRow(t(txt::Nome), agencia);
    bl->addRow(t(txt::Gestor_11073), gestor);
    bl->addRow(t(txt::Morada), morada);
    bl->addRow(t(txt::Telefones), telefones);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addLayout(fields);
    layout->addWidget(branch);
    layout->addWidget(new QLabel(t(txt::Observacoes_11565), this));
    layout->addWidget(obs);
    resize(520, 520);

    // The code is added with no field, so it is only shown from the form and is never written
    // back.
    boxes().add({}, [codigo](const AccountForm& f) { codigo->setText(f.codigo); });
    bind(AccountField::Banco, boxes().text(banco, &AccountForm::banco));
    bind(AccountField::Conta, boxes().text(conta, &AccountForm::conta));
    bind(AccountField::Nib, boxes().text(nib, &AccountForm::nib));
    bind(AccountField::TipoConta, boxes().comboText(tipo_, &AccountForm::tipoConta));
    bind(AccountField::Titular, boxes().text(titular, &AccountForm::titular));
    bind(AccountField::DtAbertura, boxes().masked(abertura, &AccountForm::dtAbertura));
    bind(AccountField::Agencia, boxes().text(agencia, &AccountForm::agencia));
    bind(AccountField::Gestor, boxes().text(gestor, &AccountForm::gestor));
    bind(AccountField::Morada, boxes().text(morada, &AccountForm::morada));
    bind(AccountField::Telefones, boxes().text(telefones, &AccountForm::telefones));
    bind(AccountField::Obs, boxes().text(obs, &AccountForm::obs));
    setHomeField(AccountField::Banco);

    // With a condominium, every mode except insert renames the delete command to unlinking.
    if (unlinks() || (!opening_.condominio.isEmpty() && mode == records::Mode::Consult))
        command(Delete)->setText(t(txt::Desassociar_12363));
    // The types are read again each time the box is entered.
    lumiro::ui::onFocusIn(tipo_, [this] { run(QStringLiteral("1003"), [this] { fillTypes(); }); });
    // An empty type, or a name found among the stored types ignoring case, passes. Any other text
    // is wiped and refused on the type field, so an unknown type never stays in the box.
    onLeave(tipo_->lineEdit(), QStringLiteral("1005"), [this] {
        const QString typed = tipo_->currentText().trimmed();
        if (typed.isEmpty() || Accounts::typeNames(session_.db()).contains(typed, Qt::CaseInsensitive))
            return records::Refusal{};
        tipo_->setEditText(QString());
        return records::Refusal{txt::TipoDeContaInexistente, AccountField::TipoConta};
    });
    // The opening date passes only when `dates::readBox` can read the masked text. Otherwise the
    // refusal points at the date field.
    onLeave(abertura, QStringLiteral("1008"), [abertura] {
        return dates::readBox(abertura->maskedText()) ? records::Refusal{}
                                                      : records::Refusal{txt::DataInvalida, AccountField::DtAbertura};
    });
    // The types are filled before `start`, so the record's type text can be matched against a
    // filled list when it is shown.
    run(QStringLiteral("1006"), [this] { fillTypes(); });
    start(opening_.browseKeys, opening_.key);
}

// Refills the type list from the database and keeps the typed text only if a stored name equals it
// under `text::equals`. In that case the box shows the stored spelling; for example, a typed
// "prazo" becomes "Prazo" when that is the stored name.
void AccountWindow::fillTypes()
{
    // The text stays only while a type of that name exists.
    const QString typed = tipo_->currentText().trimmed();
    const QStringList names = Accounts::typeNames(session_.db());
    // `clear` also wipes the edit text, which is why the typed text was read beforehand.
    tipo_->clear();
    tipo_->addItems(names);
    tipo_->setCurrentIndex(-1);
    for (const QString& n : names)
        if (text::equals(n, typed))
            tipo_->setEditText(n);
}


// Unlinking from a condominium is refused the same way as deleting, because both check the
// accounts key.
records::Refusal AccountWindow::checkRemove()
{
    // Deleting and unlinking need the delete right on the accounts' key:
    // refused before the question.
    return rights::refusalWithout(session_, Accounts::rightsKey(), rights::Right::Eliminar);
}

} // namespace lumiro::banking::ui
