// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Declares the factories of the test objects; the caller owns each result.
QObject* NewPlacementTest();
QObject* NewToolBarTest();
QObject* NewImageListTest();
