/*
 * Gives each thread its own pango font map and context, made on the first request and checked
 * against the fonts' change count on later ones. A changed count renews the map's view of the
 * fonts and raises the generation, by which layouts learn that their measurements are out of date.
 */
#include "platform/TextContext.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "platform/Fonts.h"

namespace platform {
namespace {

struct THREADTEXT {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    int fontsChange = -1; // the fonts' change count the map was last told of
    unsigned generation = 0;

    ~THREADTEXT() {
        if (context) g_object_unref(context);
        if (fontMap) g_object_unref(fontMap);
    }

    void Make() {
        InitFonts();
        // Refresh casts this map to a fontconfig one, which the FreeType kind is.
        fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        context = pango_font_map_create_context(fontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        // Targets may be transparent: grey edges, no colour fringes.
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
        fontsChange = GetFontsChangeCount();
    }

    // Private fonts came or went: the map forgets the fonts it found.
    void Refresh() {
        // Read before the map is told, so a change that comes in meanwhile still differs at the
        // next call.
        int change = GetFontsChangeCount();
        if (change == fontsChange) return;
        fontsChange = change;
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap));
        pango_context_changed(context);
        generation++;
    }
};

thread_local THREADTEXT ThreadText;

} // namespace

PangoContext* GetThreadTextContext() {
    if (!ThreadText.context)
        ThreadText.Make();
    else
        ThreadText.Refresh();
    return ThreadText.context;
}

unsigned GetThreadTextGeneration() {
    // Called for its refresh: a pending font change is then already counted in the generation
    // returned.
    GetThreadTextContext();
    return ThreadText.generation;
}

} // namespace platform
