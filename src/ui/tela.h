#pragma once
// Every window and box fits the screen it opens on, down to 1024x768 at 96 and 120 dpi (at 120 dpi
// Qt draws at a scale of 1.25: a screen of 819x614 of its pixels): its frame (title bar and close
// button) and its own buttons on the screen; content wider or taller than the window scrolls
// inside it.

class QRect;
class QScrollArea;
class QWidget;

// The free area (the desktop's panels left out) of the screen the widget's window is on.
QRect AreaDaTela(const QWidget* janela);

// The widest a box's content may be on the screen of its window: the free area less the frame
// that the desktop draws around the window (its actual frame once shown, otherwise the frame
// that the program's other windows have, or a generous guess).
int LarguraUtilDaTela(const QWidget* janela);

// Keeps a window inside the free area of its screen: its size now, and each time it is shown or
// restored from maximized, is cut down to the area less its frame (never below the minimum its
// layout asks), and then it is moved so that its frame lies inside the area. A maximized window is
// left to the desktop, which fits it to the area; its content must allow it (ConteudoRolavel).
void CabeNaTela(QWidget* janela);

// Puts content that may need more room than the window has in a frameless scroll area, returned
// to go into the layout in its place: the content takes the area's whole room when it is at
// least its minimum size, and scrolls (sideways, or up and down) where the window is smaller.
QScrollArea* ConteudoRolavel(QWidget* conteudo);
