#pragma once

// The process-wide names and window icon, set once before the first window.
// No display name is set: the window system would get it appended to the title
// of every window and box ("ERROR — Tarvolin").
void setUpApplication();
