#!/usr/bin/env python3
"""Writes assets/countries.xml, the game's country list: one "country" element per ISO 3166-1 country with
its name and codes (from Debian's iso-codes package) and its UN M49 region and sub-region (the table
below). Run again when iso-codes changes; the build only reads the committed file."""
import json
import sys
from pathlib import Path
from xml.sax.saxutils import quoteattr

ISO = Path("/usr/share/iso-codes/json/iso_3166-1.json")
OUT = Path(__file__).resolve().parent.parent / "assets" / "countries.xml"

REGIONS = {"Africa": "002", "Americas": "019", "Asia": "142", "Europe": "150", "Oceania": "009"}

# Sub-region -> (code, region, members). Sub-Saharan Africa and Latin America and the Caribbean are the
# M49 sub-regions; their intermediate regions are only a reading aid here.
SUB_REGIONS = {
    "Northern Africa": ("015", "Africa", "DZ EG LY MA SD TN EH"),
    "Sub-Saharan Africa": ("202", "Africa",
        # Eastern Africa
        "IO BI KM DJ ER ET TF KE MG MW MU YT MZ RE RW SC SO SS UG TZ ZM ZW "
        # Middle Africa
        "AO CM CF TD CG CD GQ GA ST "
        # Southern Africa
        "BW SZ LS NA ZA "
        # Western Africa
        "BJ BF CV CI GM GH GN GW LR ML MR NE NG SH SN SL TG"),
    "Latin America and the Caribbean": ("419", "Americas",
        # Caribbean
        "AI AG AW BS BB BQ VG KY CU CW DM DO GD GP HT JM MQ MS PR BL KN LC MF VC SX TT TC VI "
        # Central America
        "BZ CR SV GT HN MX NI PA "
        # South America
        "AR BO BV BR CL CO EC FK GF GY PY PE GS SR UY VE"),
    "Northern America": ("021", "Americas", "BM CA GL PM US"),
    "Central Asia": ("143", "Asia", "KZ KG TJ TM UZ"),
    "Eastern Asia": ("030", "Asia", "CN HK MO KP JP MN KR TW"),
    "South-eastern Asia": ("035", "Asia", "BN KH ID LA MY MM PH SG TH TL VN"),
    "Southern Asia": ("034", "Asia", "AF BD BT IN IR MV NP PK LK"),
    "Western Asia": ("145", "Asia", "AM AZ BH CY GE IQ IL JO KW LB OM QA SA PS SY TR AE YE"),
    "Eastern Europe": ("151", "Europe", "BY BG CZ HU PL MD RO RU SK UA"),
    "Northern Europe": ("154", "Europe", "AX DK EE FO FI GG IS IE IM JE LV LT NO SJ SE GB"),
    "Southern Europe": ("039", "Europe", "AL AD BA HR GI GR VA IT MT ME MK PT SM RS SI ES"),
    "Western Europe": ("155", "Europe", "AT BE FR DE LI LU MC NL CH"),
    "Australia and New Zealand": ("053", "Oceania", "AU CX CC HM NZ NF"),
    "Melanesia": ("054", "Oceania", "FJ NC PG SB VU"),
    "Micronesia": ("057", "Oceania", "GU KI MH FM NR MP PW UM"),
    "Polynesia": ("061", "Oceania", "AS CK PF NU PN WS TK TO TV WF"),
}
# Countries that M49 places in no region.
NO_REGION = {"AQ"}


def main():
    countries = json.loads(ISO.read_text(encoding="utf-8"))["3166-1"]
    placed = {}
    for sub, (code, region, members) in SUB_REGIONS.items():
        for alpha2 in members.split():
            if alpha2 in placed:
                sys.exit(f"{alpha2} is in two sub-regions")
            placed[alpha2] = (sub, code, region)
    known = {c["alpha_2"] for c in countries}
    if set(placed) - known:
        sys.exit(f"not ISO 3166-1 codes: {sorted(set(placed) - known)}")
    if known - set(placed) - NO_REGION:
        sys.exit(f"without a sub-region: {sorted(known - set(placed) - NO_REGION)}")

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Made by scripts/make-countries.py from iso-codes and the UN M49 regions. -->",
             "<countries>"]
    for c in sorted(countries, key=lambda c: c["name"]):
        sub, sub_code, region = placed.get(c["alpha_2"], ("", "", ""))
        attrs = [("name", c["name"]), ("alpha-2", c["alpha_2"]), ("alpha-3", c["alpha_3"]),
                 ("country-code", c["numeric"]), ("region", region), ("sub-region", sub),
                 ("region-code", REGIONS.get(region, "")), ("sub-region-code", sub_code)]
        lines.append("  <country " + " ".join(f"{k}={quoteattr(v)}" for k, v in attrs) + "/>")
    lines.append("</countries>")
    OUT.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"{OUT}: {len(countries)} countries")


if __name__ == "__main__":
    main()
