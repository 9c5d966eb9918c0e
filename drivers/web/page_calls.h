#pragma once

// The page's side of the driver (page_*.js), as the C++ side calls it.
// Indices are the controls' places in Form::controls(); -1 is the form.

extern "C" {
void voidrift_page_start();
// The address's parameter `name` in a malloc'd string, or null when absent.
char* voidrift_page_query(const char* name);
double voidrift_page_now_us();
// A negative instant cancels the wake-up.
void voidrift_page_wake_at(double at_us);
void voidrift_page_log(const char* text);
void voidrift_page_set_title(const char* text);
void voidrift_page_set_area(int width, int height);
void voidrift_page_create(int index, int kind, int parent_index, int border);
void voidrift_page_place(int index, int left, int top, int width, int height);
void voidrift_page_show(int index, int visible);
void voidrift_page_set_caption(int index, const char* text);
void voidrift_page_set_label_font(int index, int pixels, int bold, int centred);
// The labels (`count` indices at `under`) a label's box is left out over.
void voidrift_page_see_through(int index, const int* under, int count);
void voidrift_page_set_box(int index, const char* text, int sel_start, int sel_length);
void voidrift_page_set_slider(int index, int min, int max, int value);
void voidrift_page_focus(int index);
// A button that had the focus and is hidden now gives it up, as on the
// desktop: Tab then starts again from the first button shown.
void voidrift_page_drop_hidden_focus();
void voidrift_page_draw(int index, const int* lines, int line_count, const int* dots,
                        int dot_count);
// Hands the game, through its hooks, what the player did while a handler
// waited, which the page kept as the game could not take it then.
void voidrift_page_hand_over_kept();
// Returns once the player has closed the dialog. A message from outside the
// game has an empty title, and the dialog shows none.
void voidrift_page_show_message(const char* title, const char* text);
// Shows the speaker button, muted or not.
void voidrift_page_show_sound(int muted);
// 1 when the browser keeps the working directory's files, 0 when it
// refused its storage.
int voidrift_page_storage_kept();
void voidrift_page_status(const char* text);
void voidrift_page_keep_recording(const char* path);
// 1 once `name` is this page's, kept empty in the browser's storage (or in
// the page's memory where the browser keeps nothing); 0 when it is taken.
// Returns once the storage has answered.
int voidrift_page_claim_recording(const char* name);
// The demo picked as `name` is kept no more.
void voidrift_page_forget_picked(const char* name);
// The player's game is waiting to start (0), being played (1) or over (2).
void voidrift_page_show_phase(int phase);
void voidrift_page_end(const char* note);
}
