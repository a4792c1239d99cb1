#include "UsersWindow.h"

#include "core/Rights.h"
#include "core/TextIds.h"
#include "core/db/DbError.h"
#include "core/ui/MessageBox.h"
#include "shell/ui/RightsGrid.h"
#include "shell/ui/UserWindow.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::shell::ui {

namespace {
constexpr int kFieldCodigo = 1; // positions in the field combo, after the empty entry
constexpr int kFieldNome = 2;
} // namespace

UsersWindow::UsersWindow(Session& session, bool picker, const QString& presetName, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , picker_(picker)
{
    setObjectName(QStringLiteral("frmUtilizadores"));
    setWindowTitle(session.text(txt::Utilizadores));
    const int lang = session.languageOffset;

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Manutencao"));
    const QStringList captions
        = paddedCaptions({texto(txt::Inserir, lang), texto(txt::Alterar, lang), texto(txt::Eliminar, lang)});
    QAction* insert = bar->addAction(captions[0]);
    insert->setObjectName(QStringLiteral("Inserir"));
    QAction* alter = bar->addAction(captions[1]);
    alter->setObjectName(QStringLiteral("Alterar"));
    QAction* remove = bar->addAction(captions[2]);
    remove->setObjectName(QStringLiteral("Eliminar"));

    auto* filter = new QGroupBox(texto(txt::Filtro, lang), this);
    filter->setObjectName(QStringLiteral("Filtro"));
    field_ = new QComboBox(filter);
    field_->setObjectName(QStringLiteral("cmbCampo"));
    field_->addItems({QString(), texto(txt::Codigo_10403, lang), texto(txt::Nome, lang)});
    condition_ = new QComboBox(filter);
    condition_->setObjectName(QStringLiteral("cmbCondicao"));
    condition_->addItems(UserList::conditionCaptions(lang));
    value_ = new QLineEdit(filter);
    value_->setObjectName(QStringLiteral("txtValor"));
    auto* find = new QPushButton(QStringLiteral("Procurar"), filter);
    find->setObjectName(QStringLiteral("cmdProcurar"));
    auto* clear = new QPushButton(texto(txt::Limpar, lang), filter);
    clear->setObjectName(QStringLiteral("cmdCancelarProcura"));
    for (QPushButton* b : {find, clear})
        b->setAutoDefault(false);
    auto* filterLayout = new QGridLayout(filter);
    filterLayout->addWidget(new QLabel(texto(txt::Campo, lang), filter), 0, 0);
    filterLayout->addWidget(new QLabel(texto(txt::Condicao, lang), filter), 0, 1);
    filterLayout->addWidget(new QLabel(texto(txt::Valor, lang), filter), 0, 2);
    filterLayout->addWidget(field_, 1, 0);
    filterLayout->addWidget(condition_, 1, 1);
    filterLayout->addWidget(value_, 1, 2);
    filterLayout->addWidget(find, 1, 3);
    filterLayout->addWidget(clear, 1, 4);

    codeLabel_ = new SortLabel(texto(txt::Codigo_10403, lang), this);
    codeLabel_->setObjectName(QStringLiteral("lblCodigo"));
    codeLabel_->setFixedWidth(40);
    nameLabel_ = new SortLabel(texto(txt::Nome, lang), this);
    nameLabel_->setObjectName(QStringLiteral("lblNome"));
    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    header->addWidget(codeLabel_);
    header->addWidget(nameLabel_, 1);

    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName(QStringLiteral("Quadro"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setColumnWidth(0, 40);
    grid_->setColumnWidth(1, 267);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(filter);
    layout->addLayout(header);
    layout->addWidget(grid_, 1);
    resize(480, 460);

    connect(insert, &QAction::triggered, this, [this] { openRecord(UserRecord::Mode::Insert); });
    connect(alter, &QAction::triggered, this, [this] { openRecord(UserRecord::Mode::Alter); });
    connect(remove, &QAction::triggered, this, [this] { openRecord(UserRecord::Mode::Delete); });
    connect(find, &QPushButton::clicked, this, &UsersWindow::search);
    connect(clear, &QPushButton::clicked, this, &UsersWindow::clearFilter);
    connect(field_, qOverload<int>(&QComboBox::currentIndexChanged), this, &UsersWindow::fieldChosen);
    connect(codeLabel_, &SortLabel::clicked, this, [this] { sortBy(UserList::Sort::Codigo); });
    connect(nameLabel_, &SortLabel::clicked, this, [this] { sortBy(UserList::Sort::Nome); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { doubleClicked(row); });

    field_->setCurrentIndex(kFieldCodigo);
    if (picker_ && !presetName.trimmed().isEmpty()) {
        field_->setCurrentIndex(kFieldNome);
        condition_->setCurrentIndex(int(UserList::Condition::Equal));
        value_->setText(presetName.trimmed());
    }
    fieldChosen();
    search();
}

void UsersWindow::fieldChosen()
{
    const bool chosen = field_->currentIndex() > 0;
    condition_->setEnabled(chosen);
    value_->setEnabled(chosen);
}

void UsersWindow::search()
{
    UserList::Field field = UserList::Field::None;
    if (field_->currentIndex() == kFieldCodigo)
        field = UserList::Field::Codigo;
    else if (field_->currentIndex() == kFieldNome)
        field = UserList::Field::Nome;
    const auto condition = UserList::Condition(std::max(0, condition_->currentIndex()));
    const auto lines = UserList::search(session_.db(), field, condition, value_->text(), sort_);
    grid_->setRowCount(0);
    grid_->setRowCount(int(lines.size()));
    for (int r = 0; r < int(lines.size()); ++r) {
        grid_->setItem(r, 0, new QTableWidgetItem(lines[std::size_t(r)].code));
        grid_->setItem(r, 1, new QTableWidgetItem(lines[std::size_t(r)].name));
    }
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 0);
}

void UsersWindow::clearFilter()
{
    field_->setCurrentIndex(0);
    condition_->setCurrentIndex(-1);
    value_->clear();
    fieldChosen();
    search();
}

void UsersWindow::sortBy(UserList::Sort sort)
{
    sort_ = sort;
    codeLabel_->setBold(sort == UserList::Sort::Codigo);
    nameLabel_->setBold(sort == UserList::Sort::Nome);
    search();
}

QString UsersWindow::currentCode() const
{
    const int row = grid_->currentRow();
    const QTableWidgetItem* item = row >= 0 ? grid_->item(row, 0) : nullptr;
    return item ? item->text().trimmed() : QString();
}

void UsersWindow::openRecord(UserRecord::Mode mode)
{
    QString code;
    if (mode != UserRecord::Mode::Insert) {
        code = currentCode();
        if (code.isEmpty())
            return;
    }
    UserWindow record(session_, mode, code, this);
    connect(&record, &UserWindow::inserted, this, &UsersWindow::search);
    record.exec();
    search();
}

void UsersWindow::doubleClicked(int row)
{
    const QTableWidgetItem* codeItem = grid_->item(row, 0);
    if (!codeItem || codeItem->text().trimmed().isEmpty())
        return;
    grid_->setCurrentCell(row, 0);
    if (picker_) {
        const QTableWidgetItem* nameItem = grid_->item(row, 1);
        setProperty("resultado", nameItem ? nameItem->text() : QString());
        accept();
        return;
    }
    QStringList warnings;
    const int allowed = rights::permissaoConsulta(session_, QStringLiteral("Utilizador"), &warnings);
    for (const QString& w : warnings)
        lumiro::ui::mostraMensagem(this, w, MessageKind::Warning, session_.languageOffset);
    if (allowed == 1)
        openRecord(UserRecord::Mode::Consult);
}

void UsersWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace lumiro::shell::ui
