#pragma once
// An edit panel that opens beside a grid takes its room from the grid: it is shown whole when the
// window has the room, scrolls when it has not, and never makes the window grow.

class QWidget;

// Puts the panel in a frameless scroll area and returns that area, which goes into the layout in
// place of the panel and shows and hides with it (the panel keeps its own show and hide).
QWidget* PainelRolavel(QWidget* painel);
