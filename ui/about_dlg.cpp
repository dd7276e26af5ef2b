#include "ui/about_dlg.h"

#include <array>

#include <QPushButton>

#include "ui/control_builder.h"
#include "ui/program_icon.h"

namespace korvane {

namespace {

constexpr std::array<ControlSpec, 4> aboutLayout{{
    {1, "ok", ControlKind::defaultButton, "OK", 178, 7, 50, 16},
    {0, "", ControlKind::icon, "", 11, 17, 20, 20},
    {0, "", ControlKind::text, "Korvane Version 1.2", 40, 10, 0, 8},
    {0, "", ControlKind::text, "Copyright (C) Brimholt. All rights reserved.", 40, 25, 0, 8},
}};

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(QStringLiteral("About Korvane"));
    setWindowIcon(programIcon());
    setFont(dialogFont());
    DialogUnits units(font());
    auto controls = buildControls(this, aboutLayout, units);
    setDialogSize(this, 235, 55, units);
    connect(static_cast<QPushButton*>(controls.at(1)), &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace korvane
