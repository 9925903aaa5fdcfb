// What the window's tab bars and the lists of its drop-down lists tell a screen reader, where
// Qt's own interfaces say less than the controls show: a page tab is "focused" only while the
// tab bar itself has the keyboard focus (Qt calls the current tab focused wherever the focus
// is), and an item a list offers greyed (a level a payment does not allow) is reported disabled
// (Qt reports every item of a list enabled). InstallAccessibleInterfaces() registers the factory
// once; it then serves every QTabBar and every drop-down list's popup list made after it. Window
// thread only, as every accessibility interface of Qt.
#pragma once

// Registers the factory of these interfaces with QAccessible; more calls do nothing.
void InstallAccessibleInterfaces();
