#!/usr/bin/env python3
"""Reads a LandXML 1.1 surface document with the standard library's XML parser and prints what it holds,
one item a line, for the test to compare with the surface it was written from:
  NS <namespace of the root>
  ROOT <attribute>=<value> ... (the root's version, date, time)
  UNITS <linearUnit> <areaUnit>
  PROJECT <name>
  APP <name>|<desc>|<manufacturer>|<version>|<manufacturerURL>|<timeStamp>
  SURFACE <name> <surfType>
  P <id> <x> <y> <z> <name>
  F <a> <b> <c>
  C <elev> <x y x y ...>
Exits with 1 and a message when the document is not the expected structure."""
import sys
import xml.etree.ElementTree as ET

NS = "http://www.landxml.org/schema/LandXML-1.1"
q = lambda tag: "{%s}%s" % (NS, tag)


def fail(msg):
    print("ERROR " + msg)
    sys.exit(1)


root = ET.parse(sys.argv[1]).getroot()
if root.tag != q("LandXML"):
    fail("root is " + root.tag)
print("NS " + NS)
print("ROOT version=%s date=%s time=%s" % (root.get("version"), root.get("date"), root.get("time")))
loc = root.get("{http://www.w3.org/2001/XMLSchema-instance}schemaLocation", "")
if loc.split() != [NS, NS + "/LandXML-1.1.xsd"]:
    fail("schema location " + loc)
metric = root.find(q("Units") + "/" + q("Metric"))
if metric is None:
    fail("no Units/Metric")
print("UNITS %s %s" % (metric.get("linearUnit"), metric.get("areaUnit")))
print("PROJECT " + root.find(q("Project")).get("name"))
app = root.find(q("Application"))
print("APP " + "|".join(app.get(k) for k in ("name", "desc", "manufacturer", "version", "manufacturerURL", "timeStamp")))
surfaces = root.findall(q("Surfaces") + "/" + q("Surface"))
if len(surfaces) != 1:
    fail("%d surfaces" % len(surfaces))
definition = surfaces[0].find(q("Definition"))
print("SURFACE %s %s" % (surfaces[0].get("name"), definition.get("surfType")))
ids = set()
for p in definition.findall(q("Pnts") + "/" + q("P")):
    x, y, z = (float(v) for v in p.text.split())
    ids.add(p.get("id"))
    print("P %s %r %r %r %s" % (p.get("id"), x, y, z, p.get("name")))
for f in definition.findall(q("Faces") + "/" + q("F")):
    refs = f.text.split()
    if len(refs) != 3 or not all(r in ids for r in refs):
        fail("face " + f.text)
    print("F " + " ".join(refs))
contours = root.find(q("Contours"))
if contours is None:
    fail("no Contours")
for c in contours.findall(q("Contour")):
    values = [float(v) for v in c.find(q("PntList2D")).text.split()]
    if len(values) % 2:
        fail("odd coordinate count")
    print("C %r %s" % (float(c.get("elev")), " ".join(repr(v) for v in values)))
