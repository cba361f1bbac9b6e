#!/usr/bin/python3
# Lays a patrol route on the map a viewer shows and drives a car along it,
# over the session bus.  A registered viewer is started when none runs.
#   docs/automation-example.py MAP.zcm
import sys
import time

import dbus

SERVICE = "Kartolo.ZelKartolo"
bus = dbus.SessionBus()


def obj(path):
    return bus.get_object(SERVICE, path)


def iface(o, name):
    return dbus.Interface(o, "Kartolo." + name)


def prop(o, name, member, value=None):
    props = dbus.Interface(o, "org.freedesktop.DBus.Properties")
    if value is None:
        return props.Get("Kartolo." + name, member)
    props.Set("Kartolo." + name, member, value)


root = obj("/ZelKartolo")
iface(root, "IUnknown").AddRef()  # the viewer stays while we hold it
viewer = iface(root, "IZelKartolo")
viewer.Open(sys.argv[1])
prop(root, "IZelKartolo", "Visible", True)

routes = obj(viewer.Routes())
n = prop(routes, "IZelKTRoutes", "Count")
iface(routes, "IZelKTRoutes").Insert(n, "Patrol")
route = obj(iface(routes, "IZelKTRoutes").Items(n))
r = iface(route, "IZelKTRoute")
for i, (lat, lon) in enumerate([(-55.750, 37.610), (-55.752, 37.615), (-55.755, 37.620)]):
    r.Insert(i, lat, lon)
prop(route, "IZelKTRoute", "Color", dbus.Int32(0x0000FF))
prop(route, "IZelKTRoute", "LineWidth", dbus.Int32(3))
length = prop(route, "IZelKTRoute", "Length")
print("route: %d points, %.0f m" % (prop(route, "IZelKTRoute", "PointsCount"), length))

mobiles = obj(viewer.Mobiles())
iface(mobiles, "IZelKTMobiles").Insert(0, -55.750, 37.610, dbus.Int32(0), "Car 7")
car = obj(iface(mobiles, "IZelKTMobiles").Items(0))
iface(car, "IZelKTMobile").SetCaption("Car 7", 0, -20, 10, 0)
steps = 10
for step in range(steps + 1):
    lat, lon = r.GetPathCoord(length * step / steps, 0.0, 0.0)
    iface(car, "IZelKTMobile").SetCoord(lat, lon)
    viewer.Repaint()
    time.sleep(0.05)
lat, lon = iface(car, "IZelKTMobile").GetCoord(0.0, 0.0)
print("car at %.4f %.4f" % (lat, lon))

# Every reference given back: the viewer ends, as it does when this script
# leaves the bus holding any.
for o in (car, mobiles, route, routes):
    iface(o, "IUnknown").Release()
iface(root, "IUnknown").Release()
