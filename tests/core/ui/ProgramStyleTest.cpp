// The program's style draws the toolbars' extension icons as the platform
// style does, in either direction, whether asked first or remembered.
#include "core/ui/ProgramStyle.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <memory>

namespace {

QImage drawn(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

} // namespace

TEST(ProgramStyleTest, ToolbarExtensionIconsAreThePlatformsInEitherDirection)
{
    lumiro::ui::installProgramStyle();
    lumiro::ui::installProgramStyle(); // a second call keeps the one style
    auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    const std::unique_ptr<QStyle> platform(QStyleFactory::create(style->baseStyle()->name()));
    ASSERT_NE(platform, nullptr);
    for (int round = 0; round < 2; ++round)
        for (const auto icon : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
            for (const auto direction : {Qt::RightToLeft, Qt::LeftToRight}) {
                QStyleOption option;
                option.direction = direction;
                EXPECT_EQ(drawn(style->standardIcon(icon, &option)), drawn(platform->standardIcon(icon, &option)))
                    << "round " << round << " icon " << int(icon) << " direction " << int(direction);
            }
    // Other icons are the platform's own.
    EXPECT_EQ(drawn(style->standardIcon(QStyle::SP_ArrowBack)), drawn(platform->standardIcon(QStyle::SP_ArrowBack)));
}
