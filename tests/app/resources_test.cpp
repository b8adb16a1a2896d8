/*
 * Checks that the icon, translation and template paths resolve and that what they point to is
 * usable. The icon helpers prepend a fixed resource prefix, and every name in SVG_ICONS and
 * PNG_ICONS must then open from the compiled resources. The Chinese catalogue is installed around
 * a single call to translated_duration_sentence so the English and Chinese sentences can be
 * compared. templates_defaults_dir is driven like the profile lookup, by a TemplateDirSources
 * value plus an existence predicate.
 */
#include "dodedir/app/resource_paths.h"

#include "dodedir/app/startup_choice.h"
#include "dodedir/app/utility_functions.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QSvgRenderer>
#include <QTranslator>

using namespace dodedir::app;

namespace {

const char* SVG_ICONS[] = {
    "icon.svg", "icon_long.svg", "icon_close.svg", "eye_open.svg", "eye_close.svg", "icon_logout.svg",
    "icon_account.svg", "icon_settings.svg", "china_flag.svg", "japan_flag.svg", "us_flag.svg", "icon_guide.svg",
    "icon_help.svg", "icon_release.svg", "icon_log.svg", "open_file_folder.svg", "select_files.svg",
    "chatgpt_mapping.svg", "square_regular.svg", "check_square_regular.svg", "icon_remove_column.svg",
    "icon_peg.svg", "icon_unpeg.svg", "icon_rename.svg", "icon_raw_sheet.svg", "icon_origin_column.svg",
    "icon_key.svg", "icon_blue_key.svg", "icon_top_alignment.svg", "icon_bottom_alignment.svg",
    "icon_show_different_levels.svg", "icon_select_all.svg", "icon_deselect_all.svg", "icon_deselect_files.svg",
    "icon_not_full_circle.svg", "icon_mapping_tool.svg", "icon_import.svg", "icon_export.svg",
    "icon_file_broken.svg", "icon_exclamation_mark.svg", "icon_empty.svg", "icon_csv_preview.svg", "icon_copy.svg",
    "icon_add_sign.svg"};

const char* PNG_ICONS[] = {"wechat.png", "google.png", "apple.png", "linkedin.png", "facebook.png"};

TEST(Resources, IconPathsAreResourcePaths) {
    EXPECT_EQ(set_svg_icon("eye_open.svg"), ":/icons/svg_icons/eye_open.svg");
    EXPECT_EQ(set_other_icon("google.png"), ":/icons/other_icons/google.png");
    // A name with a folder part is appended as given.
    EXPECT_EQ(set_svg_icon("sub/x.svg"), ":/icons/svg_icons/sub/x.svg");
}

TEST(Resources, EveryIconLoads) {
    for (const char* name : SVG_ICONS) {
        SCOPED_TRACE(name);
        QSvgRenderer svg(set_svg_icon(QString::fromLatin1(name)));
        EXPECT_TRUE(svg.isValid());
        EXPECT_FALSE(svg.defaultSize().isEmpty());
    }
    for (const char* name : PNG_ICONS) {
        SCOPED_TRACE(name);
        const QImage image(set_other_icon(QString::fromLatin1(name)));
        EXPECT_FALSE(image.isNull());
        EXPECT_GE(image.width(), 32);
    }
    QFile ico(set_other_icon("icon.ico"));
    ASSERT_TRUE(ico.open(QIODevice::ReadOnly));
    // An ICO file begins with a zero reserved word followed by type 1, both little-endian.
    EXPECT_EQ(ico.read(4), QByteArray("\0\0\1\0", 4)) << "Windows icon header";
    QFile icns(set_other_icon("icon.icns"));
    ASSERT_TRUE(icns.open(QIODevice::ReadOnly));
    const QByteArray head = icns.read(8);
    EXPECT_EQ(head.left(4), "icns");
    // Bytes 4 to 7 hold the total container length big-endian, so bytes 00 00 10 00 would give
    // 4096.
    const quint32 length = (quint8(head[4]) << 24) | (quint8(head[5]) << 16) | (quint8(head[6]) << 8) | quint8(head[7]);
    EXPECT_EQ(qint64(length), icns.size()) << "the container's length field matches the file";
}

TEST(Resources, ChineseCatalogueTranslates) {
    QTranslator t;
    ASSERT_TRUE(t.load(catalogue_path("zh")));
    EXPECT_EQ(catalogue_path("zh"), ":/langs/translations/brindle_zh.qm");
    // Only a Chinese catalogue is shipped; the Japanese path is formed but has no file behind it.
    EXPECT_FALSE(QFile::exists(catalogue_path("ja")));

    // The argument is in microseconds: 3723.5 s splits into 1 h, 2 min and 3.5 s, with minutes and
    // seconds padded to two digits and seconds given six decimals.
    const QString english = translated_duration_sentence(3723'500000);
    EXPECT_EQ(english, "It took 1 hours 02 minutes 03.500000 seconds.");
    // The translator is removed right after the call, so later tests see the untranslated sentence
    // again.
    QCoreApplication::installTranslator(&t);
    const QString chinese = translated_duration_sentence(3723'500000);
    QCoreApplication::removeTranslator(&t);
    EXPECT_TRUE(chinese.contains(QStringLiteral("耗时"))) << chinese.toStdString();
    // The numbers must survive translation and no placeholder may be left unfilled.
    for (const char* part : {"1", "02", "03.500000"}) EXPECT_TRUE(chinese.contains(QLatin1String(part))) << part;
    EXPECT_FALSE(chinese.contains("{0}"));
}

// Outside an installed build only the source tree's own folder is returned, even when it does not
// exist. Installed builds try the data root's app folder, then the data root, then an app folder
// beside the program, and fall back to the first when none exists.
TEST(Resources, TemplateDirectoryCandidates) {
    const QString dev = "/src/repo/src/horizontal/templates/defaults";
    const QString c1 = "/opt/b/share/brindle-dodedir/app/horizontal/templates/defaults";
    const QString c3 = "/opt/b/share/brindle-dodedir/horizontal/templates/defaults";
    const QString c4 = "/opt/b/bin/app/horizontal/templates/defaults";
    struct Case {
        const char* name;
        bool installed;
        QSet<QString> existing;
        QString expected;
    } cases[] = {
        {"development tree, present", false, {dev, c1}, dev},
        {"development tree considers only its own", false, {c1, c3, c4}, dev},
        {"installed, data root app folder", true, {c1, c3, c4}, c1},
        {"installed, data root", true, {c3, c4}, c3},
        {"installed, beside the program", true, {c4, dev}, c4},
        {"installed, none exists", true, {dev}, c1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateDirSources s;
        s.installed = c.installed;
        s.source_base = "/src/repo/src";
        // The data root is given with a ".." part, yet the expected candidates are the cleaned
        // paths under /opt/b/share.
        s.data_root = "/opt/b/bin/../share/brindle-dodedir";
        s.program_dir = "/opt/b/bin";
        EXPECT_EQ(templates_defaults_dir(s, [&](const QString& d) { return c.existing.contains(d); }), c.expected);
    }
}

}  // namespace
